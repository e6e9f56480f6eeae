// Vec2: king-move distance and debug text.
#include "board/Vec2.h"

#include <cstdlib>

namespace game {

int Vec2::FastDistance(const Vec2& v1, const Vec2& v2) {
    r = std::abs(v1.R - v2.R);
    c = std::abs(v1.C - v2.C);
    return r > c ? r : c;
}

std::string Vec2::Print() const {
    return "(" + std::to_string(R) + "," + std::to_string(C) + ")";
}

}  // namespace game
