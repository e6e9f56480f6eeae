// The home screen's builder: the opaque home background, the title row of critters, the
// play and continue buttons and the rate, more and exit buttons.
#pragma once

#include <functional>

#include "scene/ScreenWidgets.h"

namespace game {

class BackGroundScript;
class StartGameScript;

namespace screens {

BackGroundScript& BuildHomeBackground(Node& canvasNode, const Art& art);
// `beforePlay` runs on the play button's tap, before the selection screen opens.
StartGameScript& BuildHome(Node& canvasNode, const Art& art,
                           const std::function<void()>& beforePlay);

}  // namespace screens

}  // namespace game
