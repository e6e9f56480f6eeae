// Tween steps: each loop waits one frame per step and reads that frame's delta time.
#include "presentation/EffectControl.h"

#include "presentation/Blend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/services/Random.h"
#include "engine/tasks/Time.h"

namespace game {
namespace {

// Fixed 1/60 s steps summed in doubles fall a hair short of round targets such as
// 0.2 s; without this slack such a wait would last one frame too long.
constexpr double kRealTimeTolerance = 1e-6;

}  // namespace

// The loop tests the node at the top of a step, so a deactivation seen there skips the remaining
// steps and falls through to the final placement and the callback. Nothing is written or called if
// the owner stops the task first.
engine::Task EffectControl::MoveLocal(engine::Node& obj, glm::vec3 to, float duration,
                                      Callback0 fn) {
    float elapsed = 0.f;
    const glm::vec3 from = obj.localPosition();
    // The division below needs a positive duration: zero would still enter once and give 0/0, a
    // NaN that the clamp passes on.
    while (elapsed <= duration && obj.activeSelf()) {
        obj.SetLocalPosition(Blend::Lerp(from, to, elapsed / duration));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // The loop's last write usually falls short: 0.3 s in steps of 0.125 s places at 0, 0.125 and
    // 0.25, then leaves at 0.375.
    obj.SetLocalPosition(to);
    if (fn) fn();
}

engine::Task EffectControl::MoveAnchor(engine::RectTransform& rec, glm::vec2 to, float duration,
                                       Callback0 fn) {
    float elapsed = 0.f;
    const glm::vec2 from = rec.anchoredPosition;
    while (elapsed <= duration) {
        elapsed += engine::Time::deltaTime();
        // The loop can only end after a step that passed the duration, and the clamp turns that
        // step into `to`: 0.25 s in steps of 0.1 s gives 0.4, 0.8, then 1.2 held at 1.
        rec.anchoredPosition = Blend::Lerp(from, to, elapsed / duration);
        co_await engine::NextFrame();
    }
    if (fn) fn();
}

engine::Task EffectControl::Scale(engine::Node& trans, glm::vec3 to, float duration, Callback0 fn) {
    float elapsed = 0.f;
    const glm::vec3 from = trans.localScale();
    while (elapsed <= duration) {
        elapsed += engine::Time::deltaTime();
        // Not clamped: the ease's far branch gives the last step its value below 1.
        const float e = quartEaseInOut(elapsed / duration);
        // With 0.25 s and steps of 0.1 s the last ease input is 1.2, so the scale stops at 0.9872
        // of the way.
        trans.SetLocalScale(Blend::Lerp(from, to, e));
        co_await engine::NextFrame();
    }
    if (fn) fn();
}

engine::Task EffectControl::Move(engine::Node& obj, glm::vec3 to, float duration, Callback0 fn) {
    float elapsed = 0.f;
    const glm::vec3 from = obj.position();
    while (elapsed <= duration) {
        obj.SetPosition(Blend::Lerp(from, to, elapsed / duration));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    obj.SetPosition(to);
    if (fn) fn();
}

engine::Task EffectControl::MoveLocalWaiter(engine::Node& obj, glm::vec3 to, float duration,
                                            float time) {
    co_await engine::Seconds(time);
    float elapsed = 0.f;
    const glm::vec3 from = obj.localPosition();
    while (elapsed <= duration) {
        const float t = elapsed / duration;
        // Read afresh each frame, so a height written by another motion since the last step
        // survives; MoveLocalSpecial does the same for x and z, so both can run on one node.
        glm::vec3 p = obj.localPosition();
        p.x = Blend::Lerp(from.x, to.x, t);
        p.z = Blend::Lerp(from.z, to.z, t);
        obj.SetLocalPosition(p);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    obj.SetLocalPosition({to.x, obj.localPosition().y, to.z});
}

engine::Task EffectControl::MoveLocalSpecial(engine::Node& obj, glm::vec3 to, float duration) {
    float elapsed = 0.f;
    const float fromY = obj.localPosition().y;
    while (elapsed <= duration) {
        glm::vec3 p = obj.localPosition();
        p.y = Blend::Lerp(fromY, to.y, elapsed / duration);
        obj.SetLocalPosition(p);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    glm::vec3 p = obj.localPosition();
    p.y = to.y;
    obj.SetLocalPosition(p);
}

engine::Task EffectControl::RotateLocalZ(engine::Node& obj, glm::vec3 to, float duration) {
    float elapsed = 0.f;
    const glm::vec3 from = obj.localEulerAngles();
    while (elapsed <= duration) {
        elapsed += engine::Time::deltaTime();
        // From 350 to 10 degrees this turns back through 180 rather than on through 360.
        obj.SetLocalEulerAngles(Blend::Lerp(from, to, elapsed / duration));
        co_await engine::NextFrame();
    }
    obj.SetLocalEulerAngles(to);
}

engine::Task EffectControl::FadeOut(engine::Image& image, float duration, Callback0 fn) {
    float elapsed = 0.f;
    while (elapsed <= duration) {
        elapsed += engine::Time::deltaTime();
        // The fade ignores the alpha the image had: 0.5 s in steps of 0.1 s writes 0.8 first.
        image.color.w = Blend::Lerp(1.f, 0.f, elapsed / duration);  // w is alpha
        co_await engine::NextFrame();
    }
    if (fn) fn();
}

engine::Task EffectControl::DeActive(engine::Node& obj, float duration, Callback0 fn) {
    co_await engine::Seconds(duration);
    // When `obj` is the owner's own node this stops the task, but only once the
    // current step returns, so the callback still runs.
    obj.SetActive(false);
    // The callback finds the node already inactive, so it may activate it again.
    if (fn) fn();
}

engine::Task EffectControl::StartShakeGO(engine::Node& obj, float shakeRange, float duration) {
    float counter = 0.f;
    const glm::vec3 from = obj.position();
    while (counter < duration) {
        counter += engine::Time::unscaledDeltaTime();
        // Three separate draws, in x, y, z order, so a seeded run shakes the same way.
        const float x = RandomShakeRange(shakeRange);
        const float y = RandomShakeRange(shakeRange);
        const float z = RandomShakeRange(shakeRange);
        // Offsets are taken from the stored start, not the current position, so they never add up
        // to a drift; another motion's world position is overwritten meanwhile.
        obj.SetPosition(from + glm::vec3(x, y, z));
        co_await engine::NextFrame();
    }
    obj.SetPosition(from);
}

float EffectControl::RandomShakeRange(float range) {
    // A negative range would otherwise swap the bounds.
    const float r = std::fabs(range);
    return engine::Random::Range(-r, r);
}

engine::Task EffectControl::WaitForRealSeconds(float time) {
    const double start = engine::Time::realtimeSinceStartup();
    while (engine::Time::realtimeSinceStartup() + kRealTimeTolerance < start + time) {
        co_await engine::NextFrame();
    }
}

// Two mirrored quartic halves that meet at 0.5: 0.25 gives 0.03125 and 0.75 gives 0.96875.
float EffectControl::quartEaseInOut(float time) {
    float u = 2.f * time;
    if (u < 1.f) return 0.5f * u * u * u * u;
    u -= 2.f;
    return -0.5f * (u * u * u * u - 2.f);
}

}  // namespace game
