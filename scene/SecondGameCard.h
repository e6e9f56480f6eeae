// The builder of the card a second game shows while another game owns the progress.
#pragma once

#include "scene/ScreenWidgets.h"

namespace game {

class SecondGameScript;

namespace screens {

// Hidden until the desktop run finds the progress held by another game.
SecondGameScript& BuildSecondGame(Node& canvasNode, const Art& art);

}  // namespace screens

}  // namespace game
