// Builds the level selection grid once: row x col clones of the cell template under its
// own node, whose grid layout arranges them in creation order.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace game {

class ItemUnit;

class AddSelectItem : public engine::Component {
  public:
    // The cell template; the ItemUnit sits on the clone's first child.
    engine::Template item;
    int row = 0;  // scene setting; row x col cells are built
    int col = 0;
    std::vector<ItemUnit*> listUnit;  // the cells, in creation order (cell i is level i + 1)
    int count = 0;                    // cells built so far

    void CreateTable();

  private:
    void AddItem();
};

}  // namespace game
