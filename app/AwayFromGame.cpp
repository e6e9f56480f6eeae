// Away from the game: silence and the pause button's pause; back: the sound again.
#include "app/AwayFromGame.h"

#include "engine/audio/AudioDevice.h"
#include "flow/InGameScript.h"
#include "flow/MainCanvas.h"
#include "flow/MainState.h"

namespace game {

void HandleAwayFromGame(const engine::RunEvent& e) {
    switch (e.kind) {
        case engine::LifeEvent::Iconified:
        case engine::LifeEvent::Hidden:
            engine::AudioDevice::Current().SetSuspended(true);
            if (MainCanvas* canvas = MainCanvas::Main();
                canvas && canvas->inGameScript && MainState::state == MainState::State::Ingame) {
                canvas->inGameScript->Pause();
            }
            return;
        case engine::LifeEvent::Restored:
        case engine::LifeEvent::Visible:
            engine::AudioDevice::Current().SetSuspended(false);
            return;
        case engine::LifeEvent::Resized:
        case engine::LifeEvent::QuitRequested:
            return;
    }
}

}  // namespace game
