// Starts a level without the home and selection screens (--start-level, autoplay), the
// way the home screen's continue does: store the level, reset the screens into it.
#pragma once

#include <optional>

namespace game {

class DirectStart {
  public:
    // Run after the scene's first frame (its start step builds the board). Without a
    // level the stored one is played.
    static void Level(std::optional<int> level);
};

}  // namespace game
