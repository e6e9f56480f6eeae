// Back key reactions per game state.
#include "flow/ListenBackButton.h"

#include "engine/scene/Input.h"
#include "flow/FaderControl.h"
#include "flow/MainCanvas.h"
#include "flow/MainState.h"
#include "flow/PauseScript.h"

namespace game {

// Each frame without a back press ends at once; otherwise the game state picks the reaction:
// Ingame pauses, GameOver and Select leave through a fade, Home and Waiting drop the press.
void ListenBackButton::Update() {
    if (!engine::Input::BackPressed()) return;
    switch (MainState::state) {
        case MainState::State::Ingame:
            if (MainCanvas* canvas = MainCanvas::Main(); canvas && canvas->pauseScript) {
                canvas->pauseScript->PauseGame();
            }
            break;
        case MainState::State::GameOver:
        case MainState::State::Select:
            BackHome();
            break;
        case MainState::State::Home:
        case MainState::State::Waiting:
            break;
    }
}

void ListenBackButton::BackHome() {
    // The reset is handed to the fader as a callback holding this, so the component must still
    // exist when it runs.
    FaderControl::FadeMain([this] { MidleHome(); });
}

void ListenBackButton::MidleHome() {
    MainCanvas::Main()->Reset(false);
}

}  // namespace game
