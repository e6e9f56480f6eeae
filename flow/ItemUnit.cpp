// Level cell: its lock and star display and its tap.
#include "flow/ItemUnit.h"

#include <algorithm>
#include <string>

#include "flow/MainAudio.h"
#include "flow/MainCanvas.h"
#include "flow/SelectLevelScript.h"
#include "flow/Settings.h"
#include "flow/StarLevelControl.h"
#include "flow/StartGameScript.h"
#include "platform/Time.h"

namespace game {
namespace {

constexpr glm::vec3 kRestScale{1.f, 1.f, 1.f};
constexpr double kLockAfterZoom = 0.3;  // s, scaled

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}

}  // namespace

void ItemUnit::OnEnable() {
    running = false;
    node()->SetLocalScale(kRestScale);
}

void ItemUnit::SetLock() {
    lockObj->SetActive(true);
    openObj->SetActive(false);
    star1->SetActiveObj(false);
    star2->SetActiveObj(false);
    star3->SetActiveObj(false);
}

void ItemUnit::SetOpen(int maxLv) {
    lockObj->SetActive(false);
    openObj->SetActive(true);
    numberText->text = std::to_string(index);
    if (index == maxLv) {
        star1->SetActiveObj(false);
        star2->SetActiveObj(false);
        star3->SetActiveObj(false);
        return;
    }
    star1->SetActive(true);
    star2->SetActive(true);
    star3->SetActive(true);
    // Ratings outside 1 and 2 (3, or anything a damaged store holds) show three stars.
    const int s = Settings::GetStar(index);
    star2->SetActive(s != 1);
    star3->SetActive(s != 1 && s != 2);
}

void ItemUnit::OnPointerClick() {
    if (running || MainCanvas::Main()->selectLevelScript->isSelected) return;
    StartTask(ButtonClick());
}

engine::Task ItemUnit::ButtonClick() {
    MainCanvas::Main()->selectLevelScript->isSelected = true;
    running = true;
    float t = 0.f;
    while (t < timeZoomOut) {
        node()->SetLocalScale(Lerp(kRestScale, scaleZoom, t / timeZoomOut));
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
    MainCanvas::Main()->startGameScript->StartPlayLevel(index);
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(TypeAudio::SoundClick);
    t = 0.f;
    while (t < timeZoomIn) {
        node()->SetLocalScale(Lerp(scaleZoom, kRestScale, t / timeZoomIn));
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
    co_await engine::Seconds(kLockAfterZoom);
    // The screen stays chosen (isSelected) until the next screen reset.
    running = false;
}

}  // namespace game
