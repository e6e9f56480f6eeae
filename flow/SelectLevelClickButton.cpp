// Selection screen button feedback.
#include "flow/SelectLevelClickButton.h"

#include "engine/scene/Node.h"
#include "flow/MainAudio.h"
#include "flow/TapZoom.h"

namespace game {
namespace {

constexpr double kLockAfterZoom = 0.3;  // s, scaled

}  // namespace

// Whatever an earlier click left behind, the button comes back unlocked and at its rest size.
void SelectLevelClickButton::OnEnable() {
    running = false;
    node()->SetLocalScale(TapZoom::kRest);
}

void SelectLevelClickButton::OnPointerClick() {
    if (running) return;
    StartTask(ButtonClick());
}

engine::Task SelectLevelClickButton::ButtonClick() {
    running = true;
    co_await TapZoom::Walk(*node(), TapZoom::kRest, scaleZoom, timeZoomOut);
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(TypeAudio::SoundClick);
    co_await TapZoom::Walk(*node(), scaleZoom, TapZoom::kRest, timeZoomIn);
    // The last wait runs on scaled time, unlike the zooms. With the default times a click holds
    // the lock for 0.1 + 0.2 + 0.3 = 0.6 s at normal speed.
    co_await engine::Seconds(kLockAfterZoom);
    running = false;
}

}  // namespace game
