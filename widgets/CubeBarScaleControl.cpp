// The one-off rise and shrink of a decorative object.
#include "widgets/CubeBarScaleControl.h"

#include <glm/glm.hpp>

#include "engine/scene/Node.h"
#include "engine/tasks/Time.h"

namespace game {

void CubeBarScaleControl::StartRun() {
    myIE = StartTask(MoveScaleLocal());
}

void CubeBarScaleControl::StopRun() {}

engine::Task CubeBarScaleControl::MoveScaleLocal() {
    running = true;
    isSet = false;
    float e = 0.f;
    const glm::vec3 from = node()->localPosition();
    const glm::vec3 target = from + glm::vec3(0.f, toZ, 0.f);
    const glm::vec3 startScale = node()->localScale();
    // Placed before time goes in: the last blend is one frame short of the top, and only
    // the scale is then set to its end exactly.
    while (e <= duration) {
        const float f = duration > 0.f ? glm::clamp(e / duration, 0.f, 1.f) : 1.f;
        node()->SetLocalPosition(glm::mix(from, target, f));
        node()->SetLocalScale(glm::mix(startScale, glm::vec3(0.f), f));
        e += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    node()->SetLocalScale(glm::vec3(0.f));
    running = false;
    isSet = true;
}

}  // namespace game
