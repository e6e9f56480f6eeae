// Direct level start.
#include "app/DirectStart.h"

#include "flow/MainCanvas.h"
#include "flow/MainState.h"
#include "flow/Settings.h"

namespace game {

// Stores a given level before Reset, so the reset finds it, and sets the state last.
void DirectStart::Level(std::optional<int> level) {
    if (level) Settings::SetLevel(*level);
    MainCanvas::Main()->Reset(true);
    MainState::state = MainState::State::Ingame;
}

}  // namespace game
