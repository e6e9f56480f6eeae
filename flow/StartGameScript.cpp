// Home screen operations and the level start.
#include "flow/StartGameScript.h"

#include <algorithm>

#include "board/TypeAction.h"
#include "board/bar.h"
#include "engine/scene/Node.h"
#include "engine/services/App.h"
#include "flow/BackGroundScript.h"
#include "flow/FaderControl.h"
#include "flow/InGameScript.h"
#include "flow/LostScript.h"
#include "flow/MainAudio.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/SelectLevelScript.h"
#include "flow/Settings.h"
#include "flow/StoreLinks.h"
#include "flow/WinScript.h"
#include "level/CuberCreater.h"
#include "presentation/TypeRivulo.h"

namespace game {

float StartGameScript::GetTime(float currentLevel) {
    return std::max(100.f, 330.f - 2.f * currentLevel);
}

void StartGameScript::StartPlayGame() {
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(TypeAudio::SoundClick);
    FaderControl::FadeMain([this] { MidleToSelect(); });
}

void StartGameScript::MidleToSelect() {
    MainState::state = MainState::State::Select;
    if (SelectLevelScript* select = MainCanvas::Main()->selectLevelScript) select->SetActive(true);
    SetActive(false);
}

void StartGameScript::StartPlayLevel(int level) {
    Settings::SetLevel(level);
    FaderControl::FadeMain([this] { Midle(); });
}

// No screen reset here: the way to the selection screen went through one, which left the
// board, the timer and the in-game counters at rest.
void StartGameScript::Midle() {
    const int currentLevel = Settings::GetLevel();
    MainState::state = MainState::State::Ingame;
    MainCanvas& canvas = *MainCanvas::Main();
    if (canvas.backGroundScript) canvas.backGroundScript->SetActive(false);
    if (canvas.inGameScript) canvas.inGameScript->SetActive(true);
    if (canvas.selectLevelScript) canvas.selectLevelScript->SetActive(false);
    if (canvas.winScript) canvas.winScript->UpdateLevelText(currentLevel);
    if (canvas.lostScript) canvas.lostScript->UpdateLevelText(currentLevel);
    MainObjControl& board = *MainObjControl::Instant();
    board.cubeCreater->ResetFromLevel(currentLevel);
    board.typeAction->SetTypePlay(currentLevel);
    if (canvas.inGameScript) canvas.inGameScript->ResetCurrentLevel(currentLevel);
    board.typeRivulo->AnimationBoxlet();
    // Started in the same frame as the entry animation: the level's time runs from here.
    board.barScript->TimerGo(GetTime(static_cast<float>(Settings::PlayableLevel(currentLevel))));
    SetActive(false);
}

void StartGameScript::ContinueClick() {
    Settings::SetLevel(Settings::GetMaxLevel());
    FaderControl::FadeMain([this] { MidleTryAgain(); });
}

void StartGameScript::MidleTryAgain() {
    MainCanvas::Main()->Reset(true);
    MainState::state = MainState::State::Ingame;
}

void StartGameScript::RateClick() {
    engine::App::OpenUrl(StoreLinks::DetailsUrl());
}

void StartGameScript::MoreClick() {
    engine::App::OpenUrl(StoreLinks::DeveloperUrl());
}

// The run loops see the request and end the frame loop, saving the prefs on the way out.
void StartGameScript::ExitClick() {
    engine::App::Quit();
}

void StartGameScript::Reset(bool isActive) {
    MainState::state = MainState::State::Home;
    if (!isActive) Midle();
    SetActive(isActive);
}

void StartGameScript::SetActive(bool isActive) {
    if (node()) node()->SetActive(isActive);
}

}  // namespace game
