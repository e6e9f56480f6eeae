// The in-game panel's builder: the shelf and its pause, hint, reshuffle, picture-set, sound
// and music buttons with the count badges.
#pragma once

#include "scene/ScreenWidgets.h"

namespace game {

class InGameScript;

namespace screens {

InGameScript& BuildInGame(Node& canvasNode, const Art& art);

}  // namespace screens

}  // namespace game
