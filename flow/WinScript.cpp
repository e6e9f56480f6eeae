// Win screen: ends the level, slides in, unlocks the next level and shows the stars.
#include "flow/WinScript.h"

#include <climits>
#include <string>

#include "board/TypeAction.h"
#include "board/bar.h"
#include "engine/scene/Node.h"
#include "flow/AdsController.h"
#include "flow/FaderControl.h"
#include "flow/MainAudio.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/Message.h"
#include "flow/Settings.h"
#include "flow/StarControl.h"
#include "level/GameDefine.h"
#include "presentation/EffectControl.h"

namespace game {
namespace {

void Play(TypeAudio type) {
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(type);
}

void Show(StarControl* star, bool isActive) {
    if (star) star->SetActive(isActive);
}

}  // namespace

void WinScript::Reset() {
    if (rec) rec->anchoredPosition = GameDefine::posTop;
    SetActive(false);
    allowButton = false;
    numberStar = 0;
}

void WinScript::SetActive(bool isActive) {
    if (node()) node()->SetActive(isActive);
}

void WinScript::UpdateLevelText(int lv) {
    if (lvText)
        lvText->text =
            engine::Catalogue::Format(msg::kCardLevel.Text(), {{"n", std::to_string(lv)}});
}

void WinScript::GameWin(int starNumber) {
    MainState::state = MainState::State::GameOver;
    SetActive(true);
    numberStar = starNumber;
    Show(star1, false);
    Show(star2, false);
    Show(star3, false);
    if (AdsController* ads = AdsController::Instance()) ads->ShowInterstitial();
    MainObjControl& board = *MainObjControl::Instant();
    // The timer is stopped in the frame of the win, so a win is never followed by a loss.
    if (board.barScript) board.barScript->StopTimer();
    if (board.typeAction) board.typeAction->SetMat();
    Play(TypeAudio::SoundWin);
    if (rec) {
        StartTask(EffectControl::MoveAnchor(*rec, GameDefine::posCenter, kSlideTime,
                                            [this] { MidleMoveDown(); }));
    } else {
        MidleMoveDown();  // nothing to slide: the stars come at once
    }
    if (Settings::GetLevel() == Settings::GetMaxLevel() && Settings::GetMaxLevel() < kLastLevel) {
        Settings::SetMaxLevel(Settings::GetMaxLevel() + 1);
    }
}

void WinScript::MidleMoveDown() {
    StartTask(StartScaleStar());
}

// Each star's sound follows it by one interval, and the buttons open with the last sound.
engine::Task WinScript::StartScaleStar() {
    Show(star1, true);
    co_await engine::Seconds(kStarInterval);
    if (numberStar == 2) {
        Play(TypeAudio::SoundStar);
        Show(star2, true);
        co_await engine::Seconds(kStarInterval);
    } else if (numberStar != 1) {
        Play(TypeAudio::SoundStar);
        Show(star2, true);
        co_await engine::Seconds(kStarInterval);
        Play(TypeAudio::SoundStar);
        Show(star3, true);
        co_await engine::Seconds(kStarInterval);
    }
    Play(TypeAudio::SoundStar);
    allowButton = true;
}

void WinScript::ContinueButton() {
    if (!allowButton) return;
    // One way on per win: a second tap during the fade would run the middle step again
    // and skip a level.
    allowButton = false;
    FaderControl::FadeMain([this] { MidleContinue(); });
}

void WinScript::HomeButton() {
    if (!allowButton) return;
    allowButton = false;
    FaderControl::FadeMain([this] { MidleHome(); });
}

void WinScript::MidleContinue() {
    // The highest level an int can number is played again: the next one has no number.
    const int level = Settings::GetLevel();
    Settings::SetLevel(level < INT_MAX ? level + 1 : level);
    MainCanvas::Main()->Reset(true);
    MainState::state = MainState::State::Ingame;
}

void WinScript::MidleHome() {
    MainCanvas::Main()->Reset(false);
    MainState::state = MainState::State::Home;
}

}  // namespace game
