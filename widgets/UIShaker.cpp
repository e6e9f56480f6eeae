// The endless wobble of a decorative widget.
#include "widgets/UIShaker.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Node.h"
#include "engine/tasks/Time.h"

namespace game {
namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * glm::clamp(t, 0.f, 1.f);
}

}  // namespace

void UIShaker::Start() {
    if (duration == 0.f) return;
    preDelayOrigin = preDelay;
    durationOrigin = duration;
    delayOrigin = delay;
    fromAngleOrigin = fromAngle;
    toAngleOrigin = toAngle;
}

void UIShaker::OnEnable() {
    node()->SetRotation(glm::identity<glm::quat>());
    StartTask(StartRotate());
}

void UIShaker::Reset() {
    if (delayOrigin == 0.f) return;
    running = true;
    preDelay = preDelayOrigin;
    duration = durationOrigin;
    delay = delayOrigin;
    fromAngle = fromAngleOrigin;
    toAngle = toAngleOrigin;
}

void UIShaker::Pause() {
    running = false;
}

void UIShaker::Resume() {
    running = true;
}

void UIShaker::ShakeVibrate(float newDuration, float newFromAngle, float newToAngle) {
    duration = newDuration;
    fromAngle = newFromAngle;
    toAngle = newToAngle;
    delay = 0.f;
}

void UIShaker::SetAngle(float degrees) {
    node()->SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 0.f, 1.f)));
}

engine::Task UIShaker::StartRotate() {
    if (preDelay > 0.f) co_await engine::Seconds(preDelay);
    for (;;) {
        if (running) {
            // Taken once per wobble, so a change made during one shapes the next.
            const float length = duration;
            const float from = fromAngle;
            const float to = toAngle;
            // Time goes in before the angle, so each phase ends exactly on its extreme and
            // the wobble ends exactly upright.
            const float out = length * 0.25f;
            for (float e = 0.f; e < out;) {
                e += engine::Time::deltaTime();
                SetAngle(Lerp(0.f, from, e / out));
                co_await engine::NextFrame();
            }
            const float across = length * 0.5f;
            for (float e = 0.f; e < across;) {
                e += engine::Time::deltaTime();
                SetAngle(Lerp(from, to, e / across));
                co_await engine::NextFrame();
            }
            const float back = length * 0.25f;
            for (float e = 0.f; e < back;) {
                e += engine::Time::deltaTime();
                SetAngle(Lerp(to, 0.f, e / back));
                co_await engine::NextFrame();
            }
        }
        // Also while paused, so a paused shaker looks again after each rest.
        co_await engine::Seconds(delay);
    }
}

}  // namespace game
