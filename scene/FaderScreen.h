// The fader's builder: the full-screen veil the screen changes fade through.
#pragma once

#include "scene/ScreenWidgets.h"

namespace game {

class FaderControl;

namespace screens {

FaderControl& BuildFader(Node& canvasNode);

}  // namespace screens

}  // namespace game
