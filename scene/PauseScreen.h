// The pause card's builder: resume, home and restart.
#pragma once

#include "scene/ScreenWidgets.h"

namespace game {

class PauseScript;

namespace screens {

PauseScript& BuildPause(Node& canvasNode, const Art& art);

}  // namespace screens

}  // namespace game
