// One cell of the level selection grid: a lock, or the level number with up to three
// filled star slots; a tap zooms it and starts its level.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Task.h"

namespace game {

class StarLevelControl;

class ItemUnit : public engine::Component {
  public:
    int index = 0;  // the level of the cell, from 1; set by the grid builder
    // Parts of the cell, set by the cell template.
    StarLevelControl* star1 = nullptr;
    StarLevelControl* star2 = nullptr;
    StarLevelControl* star3 = nullptr;
    engine::Text* numberText = nullptr;
    engine::Node* lockObj = nullptr;        // shown while the level is locked
    engine::Node* openObj = nullptr;        // the content of an open cell
    glm::vec3 scaleZoom{1.5f, 1.5f, 1.5f};  // local scale at the top of the tap zoom
    float timeZoomOut = 0.08f;              // s of the zoom up, unscaled
    float timeZoomIn = 0.1f;                // s of the zoom back, unscaled
    bool running = false;                   // a tap animation is in progress

    void SetLock();
    // Open cell of an unlocked level; maxLv is the highest unlocked level, which has not
    // been won yet and so shows no star slots.
    void SetOpen(int maxLv);

    // Zoom up, start the level with the click sound, zoom back. The zoom counts unscaled
    // time so it also plays while the time scale is 0.
    engine::Task ButtonClick();

    void OnPointerClick() override;

  protected:
    // Clears whatever a tap animation cut short when the screen was hidden.
    void OnEnable() override;
};

}  // namespace game
