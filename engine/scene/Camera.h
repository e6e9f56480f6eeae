// An orthographic camera at its node's pose, looking along its local +z axis.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
  public:
    float orthographicSize = 8.9f;  // half the view height, world units
    float nearClip = 0.1f;
    float farClip = 100.f;
    glm::vec4 clearColor{0.95f, 0.92f, 0.85f, 1.f};

    // Width over height of the screen the camera draws to.
    float aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
};

}  // namespace engine
