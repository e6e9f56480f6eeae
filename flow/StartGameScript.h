// The home screen, its buttons and the level start.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class StartGameScript : public engine::Component {
  public:
    // Seconds allowed for a level: 330 - 2 x level, never below 100.
    static float GetTime(float currentLevel);

    // The play button: on to the level selection.
    void StartPlayGame();
    void MidleToSelect();
    // A level cell of the selection screen: stores the level and fades into it.
    void StartPlayLevel(int level);
    // Fade middle step: starts the stored level.
    void Midle();
    // The continue button: the highest unlocked level, whatever was played last.
    void ContinueClick();
    void MidleTryAgain();
    // Store pages; they change nothing in the game.
    void RateClick();
    void MoreClick();
    void ExitClick();
    // Home state; unless the home screen is to show, the stored level starts now.
    void Reset(bool isActive);
    void SetActive(bool isActive);
};

}  // namespace game
