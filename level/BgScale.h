// Stretches the background quad over the whole view of the main camera.
#pragma once

#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"

namespace game {

class BgScale : public engine::Component {
  public:
    engine::Camera* cam = nullptr;  // the scene's main camera

  protected:
    // After every creation step, so it sees the size the camera fitting chose.
    void Start() override { Fit(); }
    void Update() override { Fit(); }

  private:
    void Fit();
};

}  // namespace game
