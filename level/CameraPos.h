// Aims the board camera and fits it, or the widget canvas, to the screen's shape: the
// layout is made for 16:9 portrait; taller screens widen the view, wider ones let the
// widgets follow the screen height.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"

namespace game {

class CameraPos : public engine::Component {
  public:
    static constexpr float kReferenceRatio = 1.7777778f;  // 16:9, height over width
    static constexpr float kBaseSize = 8.9f;              // orthographic size at 16:9
    static constexpr float kTallSize = 10.f;              // a third of a ratio unit taller

    float moveX = 0.f;  // the camera is placed at world x = -moveX
    float moveZ = 0.f;  // world z of the ground point the line of sight meets
    engine::Camera* cam = nullptr;
    engine::Canvas* cs = nullptr;

    void FixScreen();

  protected:
    void Awake() override;
    // A desktop window can change shape; the view is fitted again when it does.
    void Update() override;

  private:
    float sceneSize_ = kBaseSize;
    float sceneMatch_ = 0.f;
    glm::ivec2 fittedScreen_{0, 0};
};

}  // namespace game
