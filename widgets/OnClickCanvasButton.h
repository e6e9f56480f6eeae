// Press feedback of a widget button: a completed tap grows it, fires its bound operations
// and the click sound, shrinks it back and keeps it locked for a moment.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace game {

class OnClickCanvasButton : public engine::Component {
  public:
    // The operations bound to the button in the scene, called in this order.
    std::vector<std::function<void()>> onClick;
    glm::vec3 scaleZoom{1.2f, 1.2f, 1.2f};  // local scale at the top of the zoom
    float timeZoomOut = 0.08f;              // s of the grow
    float timeZoomIn = 0.1f;                // s of the shrink
    bool running = false;                   // a click is playing; taps are ignored meanwhile

    void OnPointerClick() override;

  protected:
    // At rest and unlocked, even if a click was cut short when the widget was hidden.
    void OnEnable() override;

  private:
    // The zoom counts unscaled time so the pause screen's buttons answer while the game
    // stands still; the closing lock counts scaled time.
    engine::Task ButtonClick();
};

}  // namespace game
