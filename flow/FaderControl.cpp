// Fade steps: darken over durationFade, the middle step at full cover, clear again.
#include "flow/FaderControl.h"

#include <algorithm>
#include <utility>

#include "engine/tasks/Time.h"
#include "flow/MainCanvas.h"

namespace game {
namespace {
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}
// A zero length covers (or clears) at once instead of dividing by zero.
float Progress(float elapsed, float duration) {
    return duration > 0.f ? elapsed / duration : 1.f;
}
}  // namespace

void FaderControl::Fade(Callback0 fn) {
    lastFade_ = StartTask(StartFade(std::move(fn)));
}

void FaderControl::FadeMain(Callback0 fn, Overlap overlap) {
    MainCanvas* canvas = MainCanvas::Main();
    if (!canvas || !canvas->faderScript) {
        if (fn) fn();
        return;
    }
    FaderControl& fader = *canvas->faderScript;
    if (overlap == Overlap::Allow) {
        fader.Fade(std::move(fn));
        return;
    }
    if (fader.changePending()) return;
    fader.changeCovered_ = false;
    fader.Fade([&fader, fn = std::move(fn)] {
        fader.changeCovered_ = true;
        if (fn) fn();
    });
    fader.lastChange_ = fader.lastFade_;
}

engine::Task FaderControl::StartFade(Callback0 fn) {
    const uint64_t fade = ++fadesStarted_;
    SetActive(true);
    float elapsed = 0.f;
    // Only the alpha belongs to the fade; the colour is the scene's.
    const glm::vec4 c = image ? image->color : glm::vec4(0.f, 0.f, 0.f, 1.f);
    SetAlpha(c, 0.f);
    while (elapsed <= durationFade) {
        elapsed += engine::Time::unscaledDeltaTime();
        SetAlpha(c, Lerp(0.f, 1.f, Progress(elapsed, durationFade)));
        co_await engine::NextFrame();
    }
    SetAlpha(c, 1.f);
    if (fn) fn();
    elapsed = 0.f;
    while (elapsed <= durationFade) {
        elapsed += engine::Time::unscaledDeltaTime();
        SetAlpha(c, Lerp(1.f, 0.f, Progress(elapsed, durationFade)));
        co_await engine::NextFrame();
    }
    SetAlpha(c, 0.f);
    // A fade started while this one cleared may still have its middle step to come: the
    // image stays on for it. Every fade lasts as long, so the latest one ends last and
    // switches the image off.
    if (fade == fadesStarted_) SetActive(false);
}

void FaderControl::SetActive(bool isActive) {
    if (image) image->SetEnabled(isActive);
}

void FaderControl::SetAlpha(glm::vec4 c, float alpha) {
    if (!image) return;
    c.w = alpha;
    image->color = c;
}

}  // namespace game
