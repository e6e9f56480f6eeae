// Zoom-and-click feedback for the selection screen's own buttons; the action itself is
// bound elsewhere.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace game {

class SelectLevelClickButton : public engine::Component {
  public:
    glm::vec3 scaleZoom{1.5f, 1.5f, 1.5f};  // local scale at the top of the zoom
    float timeZoomOut = 0.1f;               // s of the zoom up, unscaled
    float timeZoomIn = 0.2f;                // s of the zoom back, unscaled
    bool running = false;                   // the feedback is playing; taps are ignored

    // Zoom up, click sound, zoom back, then a short lock.
    engine::Task ButtonClick();

    void OnPointerClick() override;

  protected:
    void OnEnable() override;
};

}  // namespace game
