// One star slot of the win screen: the star grows in when shown.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace game {

class StarControl : public engine::Component {
  public:
    static constexpr float kGrowTime = 0.8f;  // s from nothing to full size

    engine::Node* starObj = nullptr;  // the star picture inside the slot

    // Showing restarts the growth from scale 0, so every win replays it.
    void SetActive(bool isActive);

  private:
    // Runs on the slot, which stays shown while its star is hidden and reshown.
    void ScaleIn();
};

}  // namespace game
