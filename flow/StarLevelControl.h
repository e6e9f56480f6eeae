// One star slot of a level cell: its own node is the empty slot, starObj the filled star.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace game {

class StarLevelControl : public engine::Component {
  public:
    engine::Node* starObj = nullptr;  // the filled star inside the slot; set by the scene

    // Shows or hides the filled star; a star shown in a hidden slot shows the slot too.
    void SetActive(bool isActive);
    // Shows or hides the whole slot.
    void SetActiveObj(bool isActive);
};

}  // namespace game
