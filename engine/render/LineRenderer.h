// A line through world points, drawn as a camera-facing ribbon with round joins.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class LineRenderer : public Component {
  public:
    LineRenderer() { points_.reserve(8); }

    void SetPositions(const glm::vec3* points, int count) {
        points_.assign(points, points + count);
    }
    int positionCount() const { return static_cast<int>(points_.size()); }
    const glm::vec3& GetPosition(int i) const { return points_[static_cast<std::size_t>(i)]; }

    float width = 0.12f;  // world units
    glm::vec4 color{1.f, 0.85f, 0.2f, 1.f};

  private:
    std::vector<glm::vec3> points_;
};

}  // namespace engine
