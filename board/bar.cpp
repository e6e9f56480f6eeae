// Level timer phases and the star rating.
#include "board/bar.h"

#include <algorithm>

#include "engine/tasks/Time.h"
#include "flow/LostScript.h"
#include "flow/MainCanvas.h"

namespace game {
namespace {
constexpr float kFullWait = 3.f;  // s the full bar holds before the countdown
}  // namespace

void bar::Reset() {
    SetFill(0.f);
}

void bar::TimerGo(float newTime) {
    duration = newTime;
    timeRun = StartTask(StartTimer());
}

void bar::StopTimer() {
    if (running) StopTask(timeRun);
}

engine::Task bar::StartTimer() {
    timer = 0.f;
    running = true;
    SetFill(0.f);
    while (timer < durationIn) {
        timer += engine::Time::deltaTime();
        SetFill(timer / durationIn);
        co_await engine::NextFrame();
    }
    timer = 0.f;
    SetFill(1.f);
    co_await engine::Seconds(kFullWait);
    // The limit is checked before the frame's time is added, so the empty bar shows for one
    // frame before the loss is declared.
    while (timer < duration) {
        if (!held) timer += engine::Time::deltaTime();
        SetFill(1.f - timer / duration);
        co_await engine::NextFrame();
    }
    if (MainCanvas* canvas = MainCanvas::Main(); canvas && canvas->lostScript) {
        canvas->lostScript->GameOver();
    }
    running = false;
}

int bar::GetStar() const {
    const float x = timer / duration;
    if (x < 0.8f) return 3;
    if (x < 0.9f) return 2;
    return 1;
}

void bar::SetFill(float amount) {
    // A fill amount lives in [0, 1]; the last filling step and the last countdown step overshoot.
    if (barImage) barImage->fillAmount = std::clamp(amount, 0.f, 1.f);
}

}  // namespace game
