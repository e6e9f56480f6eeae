// Draws a shared mesh with a material at its node's world transform while enabled
// and active.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    const Mesh* mesh = nullptr;    // shared, not owned
    Material* material = nullptr;  // shared, not owned
    // A soft contact shadow under the mesh's world bounds, on the horizontal plane at world
    // height `shadowPlane` and on other casters below it; it grows, softens and fades as the
    // mesh rises above them. Lit faces higher than the top of a resting caster read brighter.
    bool castsShadow = false;
    float shadowPlane = 0.f;  // world y
};

}  // namespace engine
