// A grid cell of the board rules: row R and column C of the full grid, outer ring
// included; a plain value compared by R and C. "No cell" is std::optional<Vec2>.
#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace game {

struct Vec2 {
    int R = 0;  // row; 0 is the first row of the grid, ring included
    int C = 0;  // column; 0 is the first column, ring included

    // Class-wide results of the last FastDistance call.
    static inline int r = 0;  // absolute row difference
    static inline int c = 0;  // absolute column difference

    constexpr Vec2() = default;
    constexpr Vec2(int row, int column) : R(row), C(column) {}
    // Note the swap: the vector's y gives the row, x the column; both truncate toward zero.
    explicit Vec2(const glm::vec2& vec) : R(static_cast<int>(vec.y)), C(static_cast<int>(vec.x)) {}
    constexpr Vec2(const Vec2&) = default;
    constexpr Vec2& operator=(const Vec2&) = default;

    constexpr bool operator==(const Vec2& other) const { return R == other.R && C == other.C; }

    // Stores |dR| into r and |dC| into c; returns the larger (king moves between the cells).
    static int FastDistance(const Vec2& v1, const Vec2& v2);

    // "(R,C)", no spaces; debugging only.
    std::string Print() const;
};

}  // namespace game
