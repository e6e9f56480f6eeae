// The connecting line of a matched pair: shown at once, hidden 0.6 s later.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace game {

class LineControl : public engine::Component {
  public:
    engine::LineRenderer* line = nullptr;  // its material, width and colour are scene data

    // The path's start, turns and end; a straight path (first three equal) draws p1 to p4.
    void SetLine(glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 p4);

  private:
    engine::Task StartLine();
};

}  // namespace game
