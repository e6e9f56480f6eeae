// The pause screen: freezes the game's scaled time, then resumes, restarts or goes home.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class PauseScript : public engine::Component {
  public:
    // The in-game pause button and the back key during play, the pause screen included;
    // refused while the input gate is closed (the board is still coming in, or a reset has
    // just run).
    void PauseGame();
    void Midle();
    void UnPause();
    void MidleUnPause();
    void GoHome();
    void MidleHome();
    void Restart();
    void MidleRestart();

    void Reset();
    void SetActive(bool isActive);
};

}  // namespace game
