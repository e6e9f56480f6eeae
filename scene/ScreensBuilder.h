// Lays out every screen of the game under the canvas and wires the screen components into
// the screen root: home, level selection, in-game panel, win, lose, pause, level banner,
// the ad strip and card, the second game's card, the fade, the back key and the ads
// wrapper. Each screen has its own builder beside this file.
#pragma once

#include "engine/scene/Scene.h"

namespace game {

class MainCanvas;

class ScreensBuilder {
  public:
    // Builds the screens under the screen root's own node (the canvas) and sets every
    // screen field of `canvas`. Called once, after the board root and the canvas exist.
    static void Build(engine::Scene& scene, MainCanvas& canvas);
};

}  // namespace game
