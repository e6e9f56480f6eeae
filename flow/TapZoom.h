// The tap zoom the selection screen's cells and arrows share: the scale walks from one
// size to another over unscaled time, one step a frame, as a + (b - a) * t with t clamped
// (their timings are pinned to that form, so it is not Blend's).
#pragma once

#include <glm/glm.hpp>

#include "engine/tasks/Task.h"

namespace engine {
class Node;
}

namespace game {

class TapZoom {
  public:
    static constexpr glm::vec3 kRest{1.f, 1.f, 1.f};
    // Sets `node`'s local scale each frame until `seconds` of unscaled time have passed; the
    // last frame's step lands short of `to`, as the tap's next step takes over from there.
    static engine::Task Walk(engine::Node& node, glm::vec3 from, glm::vec3 to, float seconds);
};

}  // namespace game
