// Draws a shared mesh with a material at its node's world transform while enabled
// and active.
#pragma once

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    const Mesh* mesh = nullptr;    // shared, not owned
    Material* material = nullptr;  // shared, not owned
};

}  // namespace engine
