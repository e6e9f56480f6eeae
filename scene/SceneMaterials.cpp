// Colours of the scene's shared materials.
#include "scene/SceneMaterials.h"

#include "scene/Tuning.h"

namespace game {
namespace {
// Makes a separate unlit material for each shared colour, so recolouring one at run time changes
// everything drawn with it and leaves the other three alone.
std::unique_ptr<engine::Material> Flat(const glm::vec4& color) {
    auto m = std::make_unique<engine::Material>(engine::Shader::Find("Unlit/Color"));
    m->color = color;
    return m;
}
}  // namespace

SceneMaterials::SceneMaterials()
    : tileBody(Flat(tuning::kTileBodyColor)),
      barTrack(Flat(tuning::kTimerBarTrackColor)),
      barFill(Flat(tuning::kTimerBarFillColor)),
      background(Flat(tuning::kBackgroundColor)) {}

}  // namespace game
