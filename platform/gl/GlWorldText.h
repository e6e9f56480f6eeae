// 3D text (TextMesh) as sprite quads in world space: laid out in the camera's screen plane at
// the node's world position, so it always faces the camera and is hidden by what stands
// in front of it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/GlFont.h"
#include "platform/gl/GlSprites.h"

namespace engine {

class TextMesh;

class GlWorldText {
  public:
    GlWorldText() { glyphs_.reserve(64); }

    // `right` and `up`: the camera's screen axes in world space; `origin` the node's world
    // position and `scale` its world scale along x.
    void Add(const TextMesh& text, glm::vec3 origin, float scale, glm::vec3 right, glm::vec3 up,
             GlFont& font, GlSprites& sprites);

  private:
    std::vector<GlFont::Quad> glyphs_;
};

}  // namespace engine
