// Drives a scene without a window: fixed-step frames and taps aimed straight at
// nodes, the way the tests and the headless runs play the game.
#pragma once

#include "platform/Scene.h"

namespace engine {

class HeadlessDriver {
  public:
    static constexpr double kStep = 1.0 / 60.0;  // seconds per frame

    explicit HeadlessDriver(Scene& scene, double step = kStep) : scene_(scene), step_(step) {}

    void Step(int frames = 1);
    // Runs frames until at least `seconds` of unscaled time have passed.
    void StepSeconds(double seconds);
    // Each tap is delivered in the input phase of one frame, which these run.
    void TapCollider(Node& node);  // pointer down, then up
    void TapWidget(Node& node);    // down, up, click
    void PressBack();

  private:
    Scene& scene_;
    double step_;
};

}  // namespace engine
