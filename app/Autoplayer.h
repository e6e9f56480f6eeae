// The built-in player of headless runs: picks pairs the board rules would accept and
// taps their tiles one after the other, with a human pause between taps, through the
// same tap path as a player's finger.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "board/GamePlaying.h"
#include "board/Vec2.h"

namespace engine {
class Node;
}

namespace game {

class Autoplayer {
  public:
    explicit Autoplayer(uint64_t seed);

    // What to tap in this frame, or null; `now` is the game's real time in seconds. A
    // tile, or, when the board offers no pair (a fresh deal can be dead), the hint button
    // (which reshuffles a dead board and raises a pair) and then the reshuffle button, as
    // long as the level has uses of them left.
    engine::Node* NextTap(double now);
    // Forget a half-made pair (a new level, a reset).
    void Forget();

  private:
    bool FindPair();
    // The in-game panel's hint or reshuffle button, whichever still has uses; else null.
    static engine::Node* HelpButton();
    double HumanPause();

    GamePlaying searcher_;  // a private copy of the board for trying pairs
    std::mt19937_64 rng_;
    std::optional<Vec2> first_;
    std::optional<Vec2> second_;
    double nextTapAt_ = 0.0;  // s
};

}  // namespace game
