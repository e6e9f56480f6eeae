// Press feedback of a 3D button touched through its collider: it grows while the finger is
// on it, shrinks when the finger slides off, and on release acts, then grows and shrinks.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace game {

class OnClickButton : public engine::Component {
  public:
    float scaleZoom = 1.2f;     // the full zoom, a factor of the resting scale
    float distanceScale = 0.f;  // toScale.x - fromScale.x, from Start
    float timeZoomOut = 0.1f;   // s of a full grow
    float timeZoomIn = 0.2f;    // s of a full shrink
    glm::vec3 fromScale{1.f};   // the resting scale, from Start
    glm::vec3 toScale{1.f};     // fromScale * scaleZoom
    bool onPos = false;         // the finger is on the button
    bool running = false;       // the release animation plays; it ignores the finger meanwhile

    // The button's action; it runs in the frame of the release, before any animation.
    virtual void ClickedButton() = 0;

    void OnPointerEnter() override;
    void OnPointerDown() override;
    void OnPointerExit() override;

  protected:
    void Start() override;
    // Acts on a release of the primary pointer seen in this frame's input.
    void Update() override;
    // Back at rest and unlocked, since the tasks that would get it there have been stopped.
    void OnDisable() override;

  private:
    // Each one is started only after every task of the button was stopped, so no two zooms
    // ever pull at the scale together. Scaled time: they stand still while the game is paused.
    engine::Task ButtonClickZoomOut();
    engine::Task ButtonClickZoomIn();
    engine::Task ButtonClickEnd();
    // Seconds into a grow of `duration` that the current scale corresponds to.
    float GrownFor(float duration) const;
    bool started_ = false;  // fromScale holds the resting scale
};

}  // namespace game
