// A box that pointer rays can hit, in its node's local space.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class BoxCollider : public Component {
  public:
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};
};

}  // namespace engine
