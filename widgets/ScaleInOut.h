// A pulse: the node's scale swells from (1, 1, 1) to a target and back, forever.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace game {

class ScaleInOut : public engine::Component {
  public:
    glm::vec3 to{1.f};     // local scale at the top of the pulse
    float duration = 0.f;  // s of one half (grow or shrink)

    // Starts a pulse; it runs until the node is deactivated. A second call adds a second
    // pulse next to the first.
    void StartAnim();
    void SetActive(bool isActive);
    bool iSActive() const;

  private:
    engine::Task StartScaleInOut();
};

}  // namespace game
