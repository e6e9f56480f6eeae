// Text placed in the 3D scene (the board-side level label), facing the camera.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace engine {

class TextMesh : public Component {
public:
    std::string text;
    float characterSize = 0.5f;  // world units per line
    glm::vec4 color{1.f, 1.f, 1.f, 1.f};
};

}  // namespace engine
