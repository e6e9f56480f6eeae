// A small scene for the renderer's own checks and timings: a camera pitched down over a board
// of textured tile cubes, a connecting line, a board-side 3D label and a canvas with a top
// banner, a label, a timer bar and a picture button. Everything it makes stays alive with it.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/Texture.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"

namespace engine {
class Camera;
class Image;
class LineRenderer;
class Text;
}  // namespace engine

namespace rendertest {

struct Options {
    int cols = 3;             // tiles along x
    int rows = 2;             // tiles along z
    int pictures = 3;         // distinct face pictures, dealt in turn
    bool background = false;  // a textured quad filling the view behind the board
    float orthographicSize = 4.f;
};

struct Tile {
    engine::Node* node;  // the cube: body renderer and collider
    engine::Node* face;  // its face quad
    glm::vec4 picture;   // the face picture's inner colour
};

class RenderTestScene {
  public:
    static constexpr glm::vec4 kClear{0.20f, 0.24f, 0.30f, 1.f};
    static constexpr glm::vec4 kBody{0.93f, 0.90f, 0.82f, 1.f};
    static constexpr glm::vec4 kBanner{0.85f, 0.30f, 0.45f, 1.f};
    static constexpr glm::vec4 kTimer{0.30f, 0.80f, 0.35f, 1.f};
    static constexpr glm::vec4 kLine{1.0f, 0.75f, 0.10f, 1.f};
    static constexpr glm::vec4 kLabel{1.f, 1.f, 1.f, 1.f};

    RenderTestScene(engine::Scene& scene, const Options& options);

    engine::Camera* camera = nullptr;
    std::vector<Tile> tiles;
    engine::Node* highlighted = nullptr;  // a tile whose face has _Value 1
    engine::Node* line = nullptr;
    engine::Node* banner = nullptr;  // plain-colour image at the top centre
    engine::Node* label = nullptr;   // text on the banner
    engine::Node* timer = nullptr;   // half-filled bar
    engine::Node* button = nullptr;  // picture image at the bottom right
    glm::vec3 lineMiddle{0.f};       // world point halfway along the line's first segment
    int distinctPictures = 0;

  private:
    std::vector<std::unique_ptr<engine::Texture>> textures_;
    std::vector<std::unique_ptr<engine::Material>> materials_;
};

}  // namespace rendertest
