// Text placed in the 3D scene (the board-side level label), facing the camera: laid out in
// the camera's screen plane at its node's world position, `anchor` saying which point of the
// text block sits there.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/render/TextAnchor.h"
#include "engine/scene/Component.h"

namespace engine {

class TextMesh : public Component {
  public:
    std::string text;            // UTF-8; '\n' starts a new line
    float characterSize = 0.5f;  // world units per line, times the node's scale
    glm::vec4 color{1.f, 1.f, 1.f, 1.f};
    TextAnchor anchor = TextAnchor::MiddleCenter;
};

}  // namespace engine
