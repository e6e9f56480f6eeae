// Level cell: its lock and star display and its tap.
#include "flow/ItemUnit.h"

#include <string>

#include "flow/MainAudio.h"
#include "flow/MainCanvas.h"
#include "flow/SelectLevelScript.h"
#include "flow/Settings.h"
#include "flow/StarLevelControl.h"
#include "flow/StartGameScript.h"
#include "flow/TapZoom.h"

namespace game {
namespace {

constexpr double kLockAfterZoom = 0.3;  // s, scaled

}  // namespace

void ItemUnit::OnEnable() {
    running = false;
    node()->SetLocalScale(TapZoom::kRest);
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
    co_await TapZoom::Walk(*node(), TapZoom::kRest, scaleZoom, timeZoomOut);
    MainCanvas::Main()->startGameScript->StartPlayLevel(index);
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(TypeAudio::SoundClick);
    co_await TapZoom::Walk(*node(), scaleZoom, TapZoom::kRest, timeZoomIn);
    co_await engine::Seconds(kLockAfterZoom);
    // The screen stays chosen (isSelected) until the next screen reset.
    running = false;
}

}  // namespace game
