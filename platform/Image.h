// An image widget: a picture (or a plain colour), tinted, drawn only while
// enabled; the fill amount cuts it horizontally from the left (0 empty, 1 whole).
#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Texture.h"

namespace engine {

class Image : public Component {
  public:
    const Texture* texture = nullptr;  // null draws the colour alone
    glm::vec4 color{1.f, 1.f, 1.f, 1.f};
    float fillAmount = 1.f;
};

}  // namespace engine
