// Where the game's assets are when no folder is named: beside the installed program, or
// in the build tree it was built in, found from the program's own location.
#pragma once

#include <string>

namespace engine {

// <program's folder>/../share/games/critter-link when that folder exists (the program in
// <prefix>/games, as Debian keeps games, under any install prefix);
// else the generated assets/ of the build tree at or a few folders above the program (the
// game, its tests and benchmarks); else the installed path, so the error line names it.
std::string DefaultAssetFolder();

}  // namespace engine
