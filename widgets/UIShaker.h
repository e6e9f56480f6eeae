// A wobble of a widget about the screen's normal: out to one angle, over to another, back
// upright, a rest, and again, for as long as the widget is enabled.
#pragma once

#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace game {

class UIShaker : public engine::Component {
  public:
    float preDelay = 0.f;   // s before the first wobble after each enable
    float duration = 0.f;   // s of one wobble
    float delay = 0.f;      // s of rest after each wobble
    float fromAngle = 0.f;  // degrees, the first extreme
    float toAngle = 0.f;    // degrees, the second extreme
    // The five values above as the component started with them, for Reset.
    float preDelayOrigin = 0.f;
    float durationOrigin = 0.f;
    float delayOrigin = 0.f;
    float fromAngleOrigin = 0.f;
    float toAngleOrigin = 0.f;
    bool running = true;  // wobbles are played; while false the task only rests

    // Back to the values the component started with; a shaker that saved nothing, or
    // started without a rest, keeps what it has.
    void Reset();
    // Takes effect after the wobble in progress, which still ends upright.
    void Pause();
    void Resume();
    // A quick shake: the next wobbles use these values and follow each other without rest.
    void ShakeVibrate(float duration, float fromAngle, float toAngle);

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    engine::Task StartRotate();
    void SetAngle(float degrees);
};

}  // namespace game
