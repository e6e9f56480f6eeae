// The level selection screen's builder: the scrolling grid of level cells between the
// header with its back button and the footer with the page bar.
#pragma once

#include "engine/ui/Canvas.h"
#include "scene/ScreenWidgets.h"

namespace game {

class ListenBackButton;
class SelectLevelScript;
class SelectPageBar;

namespace screens {

struct SelectScreen {
    SelectLevelScript* screen = nullptr;
    SelectPageBar* pageBar = nullptr;
};

SelectScreen BuildSelect(Node& canvasNode, const Art& art, engine::Canvas& widgetCanvas,
                         ListenBackButton& backKey);

}  // namespace screens

}  // namespace game
