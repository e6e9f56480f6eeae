// What the game does when the player can no longer see it (the window iconified, the page or
// app hidden) and when they are back, the same for every run.
#pragma once

#include "engine/run/RunLoop.h"

namespace game {

// Away: the sound device is silenced and a level in play pauses through its pause button's
// own handler, so the pause screen is up when the player comes back; a level on its way in
// (its fade, its entry animation) pauses as soon as its gate opens; the home, selection
// and result screens stay as they are. Back: the sound is lifted (the player's switches
// still decide what is heard); the level stays paused until the player resumes it, and a
// level still on its way in comes in unpaused. Other events are left alone.
void HandleAwayFromGame(const engine::RunEvent& e);

}  // namespace game
