// The home screen's background, shown with the home panel and hidden during play.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class BackGroundScript : public engine::Component {
  public:
    void Reset(bool isActive);
    void SetActive(bool isActive);
};

}  // namespace game
