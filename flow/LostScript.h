// The lose screen: entered by the level timer when the time is up.
#pragma once

#include "platform/Component.h"

namespace game {

class LostScript : public engine::Component {
  public:
    // The time ran out: the level is over and nothing is stored.
    void GameOver();
    // Fade middle step of the try-again button: the same level afresh.
    void MidleTryAgain();
};

}  // namespace game
