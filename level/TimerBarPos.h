// Keeps the timer bar a fixed distance from the left edge of the board camera's view.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"

namespace game {

class TimerBarPos : public engine::Component {
  public:
    float moveIn = 0.f;  // world units from the view's left edge
    engine::Camera* cam = nullptr;

    void SetPos();

  protected:
    void Awake() override { SetPos(); }
    // Follows the view when the window changes shape (after the camera has refitted).
    void Update() override;

  private:
    float placedFor_ = 0.f;  // the half view width the bar was placed for
};

}  // namespace game
