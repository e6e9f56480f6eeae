// The game's scene builder hooks in here; until it exists the scene stays empty.
#include "app/BuildScene.h"

namespace game {

void BuildScene(engine::Scene& scene) {
    (void)scene;
}

}  // namespace game
