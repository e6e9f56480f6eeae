// The win screen: entered by the board rules when the board has been emptied.
#pragma once

#include "engine/render/Text.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/RectTransform.h"

namespace game {

class StarControl;

class WinScript : public engine::Component {
  public:
    static constexpr float kSlideTime = 0.8f;     // s from above the screen into view
    static constexpr double kStarInterval = 0.3;  // s between a star and the next sound
    static constexpr int kLastLevel = 200;        // the highest level that can be unlocked

    engine::RectTransform* rec = nullptr;  // the panel, moved by its anchored position
    StarControl* star1 = nullptr;
    StarControl* star2 = nullptr;
    StarControl* star3 = nullptr;
    engine::Text* lvText = nullptr;
    int numberStar = 0;  // the rating of the current win, 1 to 3; 0 after a reset
    // The screen's own gate: shut from the reset through the slide and the stars.
    bool allowButton = false;

    // Parked above the screen, hidden, gate shut.
    void Reset();
    void SetActive(bool isActive);
    void UpdateLevelText(int lv);
    // The board is empty and the rating already stored: end the level, slide the
    // screen in and unlock the next level.
    void GameWin(int starNumber);
    // The slide has ended: the stars come in.
    void MidleMoveDown();
    engine::Task StartScaleStar();
    void ContinueButton();
    void HomeButton();
    // Fade middle step of the continue button: the next level.
    void MidleContinue();
    void MidleHome();
};

}  // namespace game
