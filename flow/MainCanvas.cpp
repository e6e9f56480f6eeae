// Screen root: registration, the preload at scene start, and the screen reset.
#include "flow/MainCanvas.h"

#include "board/TypeAction.h"
#include "board/bar.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/StartGameScript.h"
#include "level/CuberCreater.h"
#include "level/MatControl.h"

namespace game {

MainCanvas::~MainCanvas() {
    if (mainCanvas == this) mainCanvas = nullptr;
}

void MainCanvas::Awake() { mainCanvas = this; }

void MainCanvas::Start() {
    MatControl::SetListMat();
    MainObjControl::Instant()->cubeCreater->CreateBoxlet();
    MainObjControl::Instant()->typeAction->PreLoad();
    Reset(false);
}

void MainCanvas::Reset(bool isContinue) {
    MainState::allowButton = false;
    MainObjControl& board = *MainObjControl::Instant();
    board.barScript->StopTimer();  // stops it only while running
    board.typeAction->Reset();
    board.barScript->Reset();
    startGameScript->Reset(!isContinue);
}

}  // namespace game
