// The window tests' hold on a level's clock: in a run with --trace, SIGUSR1 holds the
// countdown of the level in play (bar::held) and SIGUSR2 lets it run again, so a test's
// clicks and waits on a loaded machine cost the level none of its time. A run without
// --trace takes neither signal (their default ends the process): nothing a player reaches
// in the game holds the clock.
#pragma once

namespace game {

class TestClockHold {
  public:
    // Takes SIGUSR1 and SIGUSR2 from now on.
    static void Listen();
    // Once a frame: the hold the last of those signals asked for, onto the level timer.
    static void Apply();
};

}  // namespace game
