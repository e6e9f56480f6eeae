// Where the game's scene is put together before the first frame.
#pragma once

#include "engine/scene/Scene.h"

namespace game {

// Fills a fresh scene with the game's node tree. Both the window and the headless run
// call it, so they play the same scene.
void BuildScene(engine::Scene& scene);

}  // namespace game
