// Lose screen: ends the level for good (state, faces back to the cache, board closed).
#include "flow/LostScript.h"

#include "board/TypeAction.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"

namespace game {

void LostScript::GameOver() {
    MainState::state = MainState::State::GameOver;
    TypeAction* rules = MainObjControl::Instant()->typeAction;
    rules->SetMat();
    rules->isGameOver = true;
}

void LostScript::MidleTryAgain() {
    MainCanvas::Main()->Reset(true);
    MainState::state = MainState::State::Ingame;
}

}  // namespace game
