// Widget button tap: grow, act and click, shrink, lock.
#include "widgets/OnClickCanvasButton.h"

#include "presentation/Blend.h"

#include "engine/scene/Node.h"
#include "engine/tasks/Time.h"
#include "flow/MainAudio.h"
#include "flow/TypeAudio.h"

namespace game {
namespace {

constexpr double kLockSeconds = 0.3;  // scaled s after the shrink before the next tap counts

}  // namespace

void OnClickCanvasButton::OnEnable() {
    running = false;
    node()->SetLocalScale(glm::vec3(1.f));
}

void OnClickCanvasButton::OnPointerClick() {
    if (running) return;
    StartTask(ButtonClick());
}

engine::Task OnClickCanvasButton::ButtonClick() {
    running = true;
    const glm::vec3 rest(1.f);
    float e = 0.f;
    while (e < timeZoomOut) {
        node()->SetLocalScale(Blend::Lerp(rest, scaleZoom, e / timeZoomOut));
        e += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
    // An operation may hide this very button: the task then ends once this step returns,
    // so the sound and the shrink's first placement still happen.
    for (std::size_t i = 0; i < onClick.size(); ++i) {
        if (onClick[i]) onClick[i]();
    }
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(TypeAudio::SoundClick);
    e = 0.f;
    while (e < timeZoomIn) {
        node()->SetLocalScale(Blend::Lerp(scaleZoom, rest, e / timeZoomIn));
        e += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
    co_await engine::Seconds(kLockSeconds);
    running = false;
}

}  // namespace game
