// The scene's shared materials (tile bodies, timer bar, background), owned for the
// scene's whole life by a component on its root.
#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace game {

class SceneMaterials : public engine::Component {
  public:
    SceneMaterials();

    std::unique_ptr<engine::Material> tileBody;
    std::unique_ptr<engine::Material> barTrack;
    std::unique_ptr<engine::Material> barFill;
    std::unique_ptr<engine::Material> background;
};

}  // namespace game
