// Pause screen handlers and their fade middle steps.
#include "flow/PauseScript.h"

#include "board/TypeAction.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Time.h"
#include "flow/FaderControl.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"

namespace game {
namespace {

TypeAction* Rules() {
    MainObjControl* board = MainObjControl::Instant();
    return board ? board->typeAction : nullptr;
}

}  // namespace

// Also on the pause screen (the back key there), where its fade changes nothing. The pause
// never holds back the pause screen's own buttons: one refused there would stay locked
// while time stands still.
void PauseScript::PauseGame() {
    if (!MainState::allowButton) return;
    FaderControl::FadeMain([this] { Midle(); }, FaderControl::Overlap::Allow);
}

// The pause belongs to the level it was asked in, still in play. That level can end while
// the screen darkens (the last pair's burst, the timer): its result screen then stays,
// unpaused. Or a restart or a way home taken just before runs first: the level coming in
// (its gate still shut) or the home screen is left as it is.
void PauseScript::Midle() {
    if (MainState::state != MainState::State::Ingame || !MainState::allowButton) return;
    SetActive(true);
    engine::Time::SetTimeScale(0.f);
    if (TypeAction* rules = Rules()) rules->isPause = true;
}

void PauseScript::UnPause() {
    FaderControl::FadeMain([this] { MidleUnPause(); });
}

void PauseScript::MidleUnPause() {
    engine::Time::SetTimeScale(1.f);
    if (TypeAction* rules = Rules()) rules->isPause = false;
    SetActive(false);
}

void PauseScript::GoHome() {
    FaderControl::FadeMain([this] { MidleHome(); });
}

// Leaving the level: time runs again before the reset, so the next level's tasks start on
// a running clock.
void PauseScript::MidleHome() {
    engine::Time::SetTimeScale(1.f);
    if (TypeAction* rules = Rules()) rules->SetMat();
    MainCanvas::Main()->Reset(false);
    MainState::state = MainState::State::Home;
}

void PauseScript::Restart() {
    FaderControl::FadeMain([this] { MidleRestart(); });
}

void PauseScript::MidleRestart() {
    engine::Time::SetTimeScale(1.f);
    if (TypeAction* rules = Rules()) rules->SetMat();
    MainCanvas::Main()->Reset(true);
}

void PauseScript::Reset() {
    SetActive(false);
}

void PauseScript::SetActive(bool isActive) {
    if (node()) node()->SetActive(isActive);
}

}  // namespace game
