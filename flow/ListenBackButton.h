// The device back key: pauses a level, returns home from the other screens, and never
// leaves the game from the home screen.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class ListenBackButton : public engine::Component {
  public:
    void BackHome();
    void MidleHome();

  protected:
    void Update() override;
};

}  // namespace game
