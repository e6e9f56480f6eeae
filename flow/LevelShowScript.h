// The level banner: shows a level number by unfolding, folds back, then lets the tiles in.
#pragma once

#include "engine/render/Text.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace game {

class LevelShowScript : public engine::Component {
  public:
    engine::Text* lvText = nullptr;  // the number
    float duration = 0.3f;           // s, the unfold and the fold each

    void StartAnim(float waitTime, int currentLevel);
    // Scaled time throughout, so a pause holds the banner where it is.
    engine::Task ScaleOut(float waitTime, int currentLevel);
    // Shown, folded flat.
    void Reset();
    void SetActive(bool isActive);
    void SetLv(int newLv);
};

}  // namespace game
