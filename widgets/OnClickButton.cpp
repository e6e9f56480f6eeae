// 3D button zooms: grow on the finger, shrink off it, act and pulse on release.
#include "widgets/OnClickButton.h"

#include "presentation/Blend.h"

#include "engine/scene/Input.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Time.h"

namespace game {

void OnClickButton::Start() {
    fromScale = node()->localScale();
    toScale = fromScale * scaleZoom;
    distanceScale = toScale.x - fromScale.x;
    started_ = true;
}

void OnClickButton::OnDisable() {
    // Deactivation kills the zoom tasks, and with them the only step that would clear
    // `running`: without this a button hidden mid-release would stay locked and enlarged.
    if (!started_) return;
    running = false;
    onPos = false;
    node()->SetLocalScale(fromScale);
}

float OnClickButton::GrownFor(float duration) const {
    // A button without zoom has no size to continue from.
    if (distanceScale == 0.f) return 0.f;
    return duration * (node()->localScale().x - fromScale.x) / distanceScale;
}

void OnClickButton::OnPointerEnter() {
    onPos = true;
    if (running) return;
    StopAllTasks();
    StartTask(ButtonClickZoomOut());
}

void OnClickButton::OnPointerDown() {
    onPos = true;
}

void OnClickButton::OnPointerExit() {
    onPos = false;
    if (running) return;
    StopAllTasks();
    StartTask(ButtonClickZoomIn());
}

void OnClickButton::Update() {
    // Any release of the finger counts, not only one on this button: a press made
    // elsewhere and slid onto it acts when lifted there.
    if (!engine::Input::PointerReleased() || !onPos || running) return;
    onPos = false;
    ClickedButton();
    StopAllTasks();
    StartTask(ButtonClickEnd());
}

engine::Task OnClickButton::ButtonClickZoomOut() {
    // Continues from the current size, so a half-grown button does not jump back.
    float e = GrownFor(timeZoomOut);
    while (e < timeZoomOut) {
        node()->SetLocalScale(Blend::Lerp(fromScale, toScale, e / timeZoomOut));
        e += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

engine::Task OnClickButton::ButtonClickZoomIn() {
    float e = timeZoomIn - GrownFor(timeZoomIn);
    while (e < timeZoomIn) {
        node()->SetLocalScale(Blend::Lerp(toScale, fromScale, e / timeZoomIn));
        e += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

engine::Task OnClickButton::ButtonClickEnd() {
    running = true;
    float e = GrownFor(timeZoomOut);
    while (e < timeZoomOut) {
        node()->SetLocalScale(Blend::Lerp(fromScale, toScale, e / timeZoomOut));
        e += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // The shrink always plays whole, from the top of the zoom.
    e = 0.f;
    while (e < timeZoomIn) {
        node()->SetLocalScale(Blend::Lerp(toScale, fromScale, e / timeZoomIn));
        e += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    running = false;
}

}  // namespace game
