// The win screen: entered by the board rules when the board has been emptied.
#pragma once

#include "platform/Component.h"

namespace game {

class WinScript : public engine::Component {
  public:
    int numberStar = 0;  // the rating of the current win, 1 to 3; 0 after a reset

    // The board is empty and the rating already stored: end the level and unlock the next.
    void GameWin(int starNumber);
    // Fade middle step of the continue button: the next level.
    void MidleContinue();
};

}  // namespace game
