// Draws an image's fill amount as a bar in the 3D scene: a track quad and a fill quad
// growing from the bar node's origin to the right. The timer bar is placed in world
// space beside the board, so it is drawn there too.
#pragma once

#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace game {

class WorldBar : public engine::Component {
  public:
    engine::Image* image = nullptr;  // fill amount 0 empty .. 1 full
    engine::Node* fill = nullptr;    // a unit quad, stretched along x
    float length = 8.f;              // world units when full
    float thickness = 0.2f;          // world units

  protected:
    void Update() override;
};

}  // namespace game
