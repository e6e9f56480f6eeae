// Home screen operations and the level start.
#include "flow/StartGameScript.h"

#include <algorithm>

#include "board/TypeAction.h"
#include "board/bar.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/Settings.h"
#include "level/CuberCreater.h"
#include "presentation/TypeRivulo.h"

namespace game {

float StartGameScript::GetTime(float currentLevel) {
    return std::max(100.f, 330.f - 2.f * currentLevel);
}

void StartGameScript::Reset(bool isActive) {
    MainState::state = MainState::State::Home;
    if (!isActive) Midle();
}

void StartGameScript::Midle() {
    const int currentLevel = Settings::GetLevel();
    MainState::state = MainState::State::Ingame;
    MainObjControl& board = *MainObjControl::Instant();
    board.cubeCreater->ResetFromLevel(currentLevel);
    board.typeAction->SetTypePlay(currentLevel);
    board.typeRivulo->AnimationBoxlet();
    // Started in the same frame as the entry animation: the level's time runs from here.
    board.barScript->TimerGo(GetTime(static_cast<float>(currentLevel)));
}

}  // namespace game
