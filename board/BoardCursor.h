// The keyboard's and gamepad's cursor over the board: which live cell a step in a direction
// lands on, where the cursor starts, and the steps between two cells.
#pragma once

#include <optional>
#include <vector>

#include "board/Grid.h"
#include "board/Vec2.h"

namespace game {

class BoardCursor {
  public:
    // A step of one row or one column: (R, C) one of (-1, 0), (1, 0), (0, -1), (0, 1).
    using Step = Vec2;

    // Where a step from `from` lands over the live cells of `live`: the nearest live cell
    // further along the same row or column, over any holes; when that line has none, the
    // first line beyond that has one, at its live cell nearest `from`'s line (the lower
    // row or column on a tie). `from` itself when no live cell lies that way: the cursor
    // wraps at no edge. `from` may be a hole (the tile there was removed).
    static Vec2 Move(const Grid<Flag>& live, Vec2 from, Step step);
    // The live cell nearest the board's middle (the lower row, then column, on a tie);
    // none when the board has no live cell.
    static std::optional<Vec2> Start(const Grid<Flag>& live);
    // The fewest steps that take the cursor from `from` to the live cell `to`; empty when
    // it is there already or cannot get there.
    static std::vector<Step> Route(const Grid<Flag>& live, Vec2 from, Vec2 to);

    static constexpr Step kSteps[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
};

}  // namespace game
