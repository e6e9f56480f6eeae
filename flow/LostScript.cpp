// Lose screen: ends the level for good, slides in, and offers the level again or home.
#include "flow/LostScript.h"

#include <string>

#include "board/TypeAction.h"
#include "engine/scene/Node.h"
#include "flow/AdsController.h"
#include "flow/FaderControl.h"
#include "flow/MainAudio.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/Message.h"
#include "level/GameDefine.h"
#include "presentation/EffectControl.h"

namespace game {

void LostScript::Reset() {
    if (rec) rec->anchoredPosition = GameDefine::posTop;
    SetActive(false);
}

void LostScript::SetActive(bool isActive) {
    if (node()) node()->SetActive(isActive);
}

void LostScript::UpdateLevelText(int lv) {
    if (lvText)
        lvText->text =
            engine::Catalogue::Format(msg::kCardLevel.Text(), {{"n", std::to_string(lv)}});
}

// The timer that calls this has run out and ends by itself, so it is not stopped here.
void LostScript::GameOver() {
    MainState::state = MainState::State::GameOver;
    if (AdsController* ads = AdsController::Instance()) ads->ShowInterstitial();
    SetActive(true);
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(TypeAudio::SoundLose);
    TypeAction* rules = MainObjControl::Instant()->typeAction;
    if (rules) rules->SetMat();
    if (rec) StartTask(EffectControl::MoveAnchor(*rec, GameDefine::posCenter, kSlideTime, nullptr));
    // Last, so a pair accepted just before the time ran out can no longer win the level.
    if (rules) rules->isGameOver = true;
}

void LostScript::TryAgainButton() {
    FaderControl::FadeMain([this] { MidleTryAgain(); });
}

void LostScript::HomeButton() {
    FaderControl::FadeMain([this] { MidleHome(); });
}

void LostScript::MidleTryAgain() {
    MainCanvas::Main()->Reset(true);
    MainState::state = MainState::State::Ingame;
}

void LostScript::MidleHome() {
    MainCanvas::Main()->Reset(false);
    MainState::state = MainState::State::Home;
}

}  // namespace game
