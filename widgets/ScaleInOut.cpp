// The endless pulse of a decorative widget.
#include "widgets/ScaleInOut.h"

#include "engine/scene/Node.h"
#include "engine/tasks/Time.h"

namespace game {
namespace {

// A zero-length half jumps straight to its end.
float Fraction(float e, float duration) {
    return duration > 0.f ? glm::clamp(e / duration, 0.f, 1.f) : 1.f;
}

}  // namespace

void ScaleInOut::StartAnim() {
    StartTask(StartScaleInOut());
}

void ScaleInOut::SetActive(bool isActive) {
    node()->SetActive(isActive);
}

bool ScaleInOut::iSActive() const {
    return node()->activeSelf();
}

engine::Task ScaleInOut::StartScaleInOut() {
    const glm::vec3 rest(1.f);
    for (;;) {
        // Time goes in before the blend, so each half's last step lands on its target.
        float e = 0.f;
        while (e <= duration) {
            e += engine::Time::deltaTime();
            node()->SetLocalScale(glm::mix(rest, to, Fraction(e, duration)));
            co_await engine::NextFrame();
        }
        // The top is held one frame longer than the bottom.
        co_await engine::NextFrame();
        e = 0.f;
        while (e <= duration) {
            e += engine::Time::deltaTime();
            node()->SetLocalScale(glm::mix(to, rest, Fraction(e, duration)));
            co_await engine::NextFrame();
        }
    }
}

}  // namespace game
