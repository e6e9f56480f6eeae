// Selection screen button feedback.
#include "flow/SelectLevelClickButton.h"

#include <algorithm>

#include "flow/MainAudio.h"
#include "platform/Node.h"
#include "platform/Time.h"

namespace game {
namespace {

constexpr glm::vec3 kRestScale{1.f, 1.f, 1.f};
constexpr double kLockAfterZoom = 0.3;  // s, scaled

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}

}  // namespace

void SelectLevelClickButton::OnEnable() {
    running = false;
    node()->SetLocalScale(kRestScale);
}

void SelectLevelClickButton::OnPointerClick() {
    if (running) return;
    StartTask(ButtonClick());
}

engine::Task SelectLevelClickButton::ButtonClick() {
    running = true;
    float t = 0.f;
    while (t < timeZoomOut) {
        node()->SetLocalScale(Lerp(kRestScale, scaleZoom, t / timeZoomOut));
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(TypeAudio::SoundClick);
    t = 0.f;
    while (t < timeZoomIn) {
        node()->SetLocalScale(Lerp(scaleZoom, kRestScale, t / timeZoomIn));
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
    co_await engine::Seconds(kLockAfterZoom);
    running = false;
}

}  // namespace game
