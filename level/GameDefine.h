// Shared constants: result panel positions, the tile's scale and the default board size.
#pragma once

#include <glm/glm.hpp>

namespace game {

class GameDefine {
  public:
    GameDefine() = delete;

    // Anchored positions of a result panel: parked above the screen, and shown.
    static inline const glm::vec2 posTop{0.f, 1133.f};
    static inline const glm::vec2 posCenter{0.f, 0.f};
    // Tile scale along its two face axes, and along its thickness.
    static constexpr float boxletNormalScale = 0.48f;
    static constexpr float boxletYScale = 0.15f;

    // The board grid, outer ring included (8 x 12 tiles); the scene may set others
    // as long as the inner cell count is even.
    static constexpr int kDefaultRows = 10;
    static constexpr int kDefaultCols = 14;
};

}  // namespace game
