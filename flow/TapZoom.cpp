// The shared zoom step of the selection screen's cells and arrows.
#include "flow/TapZoom.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/tasks/Time.h"

namespace game {

engine::Task TapZoom::Walk(engine::Node& node, glm::vec3 from, glm::vec3 to, float seconds) {
    float t = 0.f;
    while (t < seconds) {
        node.SetLocalScale(from + (to - from) * std::clamp(t / seconds, 0.f, 1.f));
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
}

}  // namespace game
