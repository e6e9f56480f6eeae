// A spin of the node about its own vertical axis, whenever it is active.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class RotateY : public engine::Component {
  public:
    float speed = 0.f;          // degrees per second
    bool randomDirect = false;  // pick the direction anew on every enable
    int rotateRight = 1;        // 1 or -1

  protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace game
