// Both runs build the same scene.
#include "app/BuildScene.h"

#include "scene/GameScene.h"

namespace game {

void BuildScene(engine::Scene& scene) {
    GameScene::Build(scene);
}

}  // namespace game
