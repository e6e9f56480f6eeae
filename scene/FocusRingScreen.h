// The builder of the keyboard's mark: the focus ring and board cursor over every screen,
// under the fader.
#pragma once

#include "scene/ScreenWidgets.h"

namespace game {

class KeyFocus;

namespace screens {

KeyFocus& BuildFocusRing(Node& canvasNode, const Art& art, Node* adClose);

}  // namespace screens

}  // namespace game
