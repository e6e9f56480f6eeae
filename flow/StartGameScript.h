// The home screen and the level start.
#pragma once

#include "platform/Component.h"

namespace game {

class StartGameScript : public engine::Component {
public:
    // Seconds allowed for a level: 330 - 2 x level, never below 100.
    static float GetTime(float currentLevel);

    // Home state; unless the home screen is to show, the stored level starts now.
    void Reset(bool isActive);
    // Fade middle step: starts the stored level.
    void Midle();
};

}  // namespace game
