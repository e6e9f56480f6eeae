// Drives a scene without a window: fixed-step frames, taps aimed straight at nodes, and taps
// at screen points that go through the same widget hit test and collider picking as a
// finger on the window, the way the tests and the autoplayer play what they see.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/Scene.h"
#include "engine/ui/PointerRouter.h"

namespace engine {

class HeadlessDriver {
  public:
    static constexpr double kStep = 1.0 / 60.0;  // seconds per frame

    explicit HeadlessDriver(Scene& scene, double step = kStep)
        : scene_(scene), step_(step), router_(scene) {}

    // Each frame first taps where the game asked for taps (keyboard play), as a run does.
    void Step(int frames = 1);
    // Runs frames until at least `seconds` of unscaled time have passed.
    void StepSeconds(double seconds);
    // Each tap is delivered in the input phase of one frame, which these run.
    void TapCollider(Node& node);  // pointer down, then up
    void TapWidget(Node& node);    // down, up, click
    void PressBack();

    // Screen points are pixels of App::screenSize, origin top left. A tap is a press and a
    // release at the point in one frame; it returns what the press reached (null: nothing).
    Node* TapScreen(glm::vec2 px);
    // A press, a drag and a release on their own, each followed by one frame.
    Node* PressScreen(glm::vec2 px);
    void DragScreen(glm::vec2 px);
    void ReleaseScreen(glm::vec2 px);

    // Where `node` shows on the screen (PointerRouter::ScreenPointOf).
    std::optional<glm::vec2> ScreenPointOf(Node& node) const;

  private:
    Scene& scene_;
    double step_;
    PointerRouter router_;
};

}  // namespace engine
