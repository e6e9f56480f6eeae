// LPath: construction, trimming of straight middle points, debug text.
#include "board/LPath.h"

namespace game {
namespace {

// Reduces a path to its end cells and real corners: the longer constructors store the points as
// given, then Trim removes each middle point that shares one row or column with both neighbours.
bool OnOneLine(const Vec2& a, const Vec2& b, const Vec2& c) {
    return (a.R == b.R && b.R == c.R) || (a.C == b.C && b.C == c.C);
}

}  // namespace

LPath::LPath(const Vec2& v0, const Vec2& v1) : N(2), PATH{v0, v1, Vec2(), Vec2()} {}

LPath::LPath(const Vec2& v0, const Vec2& v1, const Vec2& v2) : N(3), PATH{v0, v1, v2, Vec2()} {
    Trim();
}

LPath::LPath(const Vec2& v0, const Vec2& v1, const Vec2& v2, const Vec2& v3)
    : N(4), PATH{v0, v1, v2, v3} {
    Trim();
}

// Each removal can line up new neighbours, so the test restarts; N shrinks every time, so at most
// two removals happen and both ends stay. (1,1),(1,3),(1,5),(4,5) loses (1,3), then keeps the
// corner (1,5).
void LPath::Trim() {
    for (;;) {
        if (N >= 4 && OnOneLine(PATH[1], PATH[2], PATH[3])) {
            Remove(2);
        } else if (N >= 3 && OnOneLine(PATH[0], PATH[1], PATH[2])) {
            Remove(1);
        } else {
            return;
        }
    }
}

void LPath::Remove(int index) {
    if (index < 0 || index >= N) return;  // no such point: nothing to delete
    // Stops at i + 1 < N so the copy never reads past the last point in use.
    for (int i = index; i + 1 < N; ++i) PATH[i] = PATH[i + 1];
    --N;
}

std::string LPath::Print() const {
    std::string text = "lpath=";
    for (int i = 0; i < N; ++i) text += PATH[i].Print();
    return text;
}

}  // namespace game
