// Vec2: king-move distance and debug text.
#include "board/Vec2.h"

#include <cstdlib>

namespace game {

int Vec2::FastDistance(const Vec2& v1, const Vec2& v2) {
    r = std::abs(v1.R - v2.R);
    c = std::abs(v1.C - v2.C);
    return r > c ? r : c;
}

// Appended piece by piece: g++ 12 at -O3 misreads the inlined copies of a chain of
// operator+ on temporaries as overlapping (a false -Wrestrict), and this is one buffer anyway.
std::string Vec2::Print() const {
    std::string text = "(";
    text += std::to_string(R);
    text += ',';
    text += std::to_string(C);
    text += ')';
    return text;
}

}  // namespace game
