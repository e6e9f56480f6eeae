// Screen root: registration, the preload at scene start, and the screen reset.
#include "flow/MainCanvas.h"

#include "board/TypeAction.h"
#include "board/bar.h"
#include "flow/AdsController.h"
#include "flow/BackGroundScript.h"
#include "flow/InGameScript.h"
#include "flow/LostScript.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/PauseScript.h"
#include "flow/SelectLevelScript.h"
#include "flow/StartGameScript.h"
#include "flow/WinScript.h"
#include "level/CuberCreater.h"
#include "level/MatControl.h"

namespace game {

MainCanvas::~MainCanvas() {
    if (mainCanvas == this) mainCanvas = nullptr;
}

void MainCanvas::Awake() {
    mainCanvas = this;
}

// Panels missing from a scene are skipped throughout, so a scene can be built up screen by
// screen; the board root's references are required.
void MainCanvas::Start() {
    MatControl::SetListMat();
    MainObjControl::Instant()->cubeCreater->CreateBoxlet();
    MainObjControl::Instant()->typeAction->PreLoad();
    if (selectLevelScript) selectLevelScript->Preload();
    Reset(false);
}

// The level starts in the home panel's reset, before the other panels are reset: those
// resets touch only their own panels, so they leave the level as it was dealt.
void MainCanvas::Reset(bool isContinue) {
    MainState::allowButton = false;
    MainObjControl& board = *MainObjControl::Instant();
    board.barScript->StopTimer();  // stops it only while running
    board.typeAction->Reset();
    board.barScript->Reset();
    if (backGroundScript) backGroundScript->Reset(!isContinue);
    if (startGameScript) startGameScript->Reset(!isContinue);
    if (inGameScript) inGameScript->Reset(isContinue);
    if (winScript) winScript->Reset();
    if (lostScript) lostScript->Reset();
    if (pauseScript) pauseScript->SetActive(false);
    if (selectLevelScript) selectLevelScript->ReSet();
    if (AdsController* ads = AdsController::Instance()) {
        ads->RequestAds();
        ads->ShowBanner();
    }
}

}  // namespace game
