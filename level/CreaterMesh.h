// A quad showing one ninth of a face picture, the stuff of the removal burst's fragments.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace game {

class CreaterMesh : public engine::Component {
  public:
    // Which ninth, 1 ... 9 counted from the picture's lower left corner along rows;
    // any other value shows the ninth of 9. Scene setting.
    int part = 1;

    // The texture offset of a ninth: column (part - 1) mod 3, row (part - 1) div 3,
    // in steps of 0.33.
    static glm::vec2 UvOffset(int part);
    // The shared quad of a ninth; built on first use and kept for the whole run, so
    // every renderer pointing at it stays valid.
    static const engine::Mesh& SharedMesh(int part);

  protected:
    void Awake() override;

  private:
    // A square of side `width` in the local x-y plane, centred on the origin, showing
    // the square of side `uvWidth` at `uvOffset` of the picture.
    static engine::Mesh CreateMesh(float width, float uvWidth, glm::vec2 uvOffset);
};

}  // namespace game
