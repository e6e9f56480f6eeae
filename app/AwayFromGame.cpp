// Away from the game: silence and the pause button's pause; back: the sound again.
#include "app/AwayFromGame.h"

#include "engine/audio/AudioDevice.h"
#include "flow/InGameScript.h"
#include "flow/MainCanvas.h"
#include "flow/MainState.h"

namespace game {
namespace {

// Null when there is no canvas or it has no panel, so callers test the result before using it.
InGameScript* Panel() {
    MainCanvas* canvas = MainCanvas::Main();
    return canvas ? canvas->inGameScript : nullptr;
}

}  // namespace

// The sound is switched whether or not a panel exists; only the pause handling depends on one.
void HandleAwayFromGame(const engine::RunEvent& e) {
    switch (e.kind) {
        case engine::LifeEvent::Iconified:
        case engine::LifeEvent::Hidden:
            engine::AudioDevice::Current().SetSuspended(true);
            if (InGameScript* panel = Panel()) panel->PauseWhileAway();
            return;
        case engine::LifeEvent::Restored:
        case engine::LifeEvent::Visible:
            engine::AudioDevice::Current().SetSuspended(false);
            if (InGameScript* panel = Panel()) panel->BackFromAway();
            return;
        // Named instead of left to a default, so a compiler that checks enum switches can point
        // out a newly added kind.
        case engine::LifeEvent::Resized:
        case engine::LifeEvent::QuitRequested:
            return;
    }
}

}  // namespace game
