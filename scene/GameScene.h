// Builds the game's node tree in code, as a scene file would: the board root and its
// board-side objects, the tile and burst templates, the camera, the canvas with its
// panels, and the audio player with its clips.
#pragma once

#include "engine/scene/Scene.h"

namespace game {

class GameScene {
  public:
    // Fills a fresh scene; the caller awakens it.
    static void Build(engine::Scene& scene);
};

}  // namespace game
