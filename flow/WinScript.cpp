// Win screen: ends the level, stops the timer, returns the faces and unlocks the next level.
#include "flow/WinScript.h"

#include "board/TypeAction.h"
#include "board/bar.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/Settings.h"

namespace game {

namespace {
constexpr int kLastLevel = 200;  // the highest level that can be unlocked
}

void WinScript::GameWin(int starNumber) {
    MainState::state = MainState::State::GameOver;
    numberStar = starNumber;
    MainObjControl::Instant()->barScript->StopTimer();  // stops it only while running
    MainObjControl::Instant()->typeAction->SetMat();
    if (Settings::GetLevel() == Settings::GetMaxLevel() && Settings::GetMaxLevel() < kLastLevel) {
        Settings::SetMaxLevel(Settings::GetMaxLevel() + 1);
    }
}

void WinScript::MidleContinue() {
    Settings::SetLevel(Settings::GetLevel() + 1);
    MainCanvas::Main()->Reset(true);
    MainState::state = MainState::State::Ingame;
}

}  // namespace game
