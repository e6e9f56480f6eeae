// The builders of the two result cards: the win card with its three stars and the lose card
// with its shaking clock.
#pragma once

#include "scene/ScreenWidgets.h"

namespace game {

class LostScript;
class WinScript;

namespace screens {

WinScript& BuildWin(Node& canvasNode, const Art& art);
LostScript& BuildLose(Node& canvasNode, const Art& art);

}  // namespace screens

}  // namespace game
