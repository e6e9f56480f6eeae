// A connection path of the search: two to four cells from start to end, each
// neighbouring pair on one row or column (one straight segment). Fixed storage.
#pragma once

#include <array>
#include <string>

#include "board/Vec2.h"

namespace game {

class LPath {
  public:
    // Points in use: 2, 3 or 4 when built, fewer after trimming.
    int N = 0;
    // PATH[0 .. N-1] run from the start cell to the end cell; entries at N and above
    // are left-overs and never read.
    std::array<Vec2, 4> PATH{};

    LPath(const Vec2& v0, const Vec2& v1);                                  // not trimmed
    LPath(const Vec2& v0, const Vec2& v1, const Vec2& v2);                  // then Trim
    LPath(const Vec2& v0, const Vec2& v1, const Vec2& v2, const Vec2& v3);  // then Trim

    // Drops middle points lying on one straight line with their neighbours.
    void Trim();
    // Deletes the point at index (0 .. N-1): later points move one place forward, N shrinks.
    void Remove(int index);
    // "lpath=" then the Print text of each point in use, no separators; debugging only.
    std::string Print() const;
};

}  // namespace game
