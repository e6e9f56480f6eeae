// The level banner's builder: the ribbon that shows the level number.
#pragma once

#include "scene/ScreenWidgets.h"

namespace game {

class LevelShowScript;

namespace screens {

LevelShowScript& BuildLevelBanner(Node& canvasNode, const Art& art);

}  // namespace screens

}  // namespace game
