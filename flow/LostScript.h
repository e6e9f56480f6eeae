// The lose screen: entered by the level timer when the time is up.
#pragma once

#include "engine/render/Text.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace game {

class LostScript : public engine::Component {
  public:
    static constexpr float kSlideTime = 0.5f;  // s from above the screen into view

    engine::RectTransform* rec = nullptr;  // the panel, moved by its anchored position
    engine::Text* lvText = nullptr;

    // Parked above the screen and hidden.
    void Reset();
    void SetActive(bool isActive);
    void UpdateLevelText(int lv);
    // The time ran out: the level is over for good and nothing is stored.
    void GameOver();
    // Neither button is gated: the screen is usable while it slides in.
    void TryAgainButton();
    void HomeButton();
    // Fade middle step of the try-again button: the same level afresh.
    void MidleTryAgain();
    void MidleHome();
};

}  // namespace game
