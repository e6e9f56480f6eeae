// The level selection screen: the grid of level cells, refreshed from the stored progress
// at every screen reset.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

class AddSelectItem;
class ItemUnit;

class SelectLevelScript : public engine::Component {
  public:
    // Where the preload puts rec: the grid's starting scroll position, canvas units.
    static constexpr glm::vec2 kStartPosition{0.f, -3000.f};
    // Screens taller than 16:9 (height over width) fit the reference width, others its height.
    static constexpr float kTallRatio = 1.7777778f;

    engine::RectTransform* rec = nullptr;  // the grid's content rectangle; set by the scene
    AddSelectItem* addScript = nullptr;    // set by the scene
    std::vector<ItemUnit*> listUnit;       // the cells in level order, after Preload
    // A cell was chosen: no cell reacts to taps until the next ReSet.
    bool isSelected = false;
    engine::Canvas* scaler = nullptr;  // the screen's canvas; set by the scene

    // Once at start-up: builds the cells and places the grid at its starting position.
    void Preload();
    // Every screen reset: locks and stars from the store, the screen hidden, the scaler
    // fitted to the screen's shape.
    void ReSet();
    void SetActive(bool isActive);
};

}  // namespace game
