// The board rules component. The connection search marks what the start reaches with
// at most one turn, then walks out of the end to the first suitable marked cell.
#pragma once

#include <array>
#include <optional>

#include "board/Grid.h"
#include "board/LPath.h"
#include "board/Vec2.h"
#include "platform/Component.h"

namespace game {

class GamePlaying : public engine::Component {
  public:
    // Walk limits of the search, in cells. They are rules of the search, not of the
    // board: they do not grow with it (a board over 15 columns or 16 rows, ring
    // included, is not fully covered by the turn walks).
    static constexpr int kMarkStraightWalk = 24;    // SetShit: the start's column and row
    static constexpr int kMarkRowTurnWalk = 14;     // SetShitHorizontal: a turning cell's row
    static constexpr int kMarkColumnTurnWalk = 15;  // SetShitVerticle: a turning cell's column
    static constexpr int kSlowWalk = 19;            // CheckShit_Slow_Child
    static constexpr int kFastWalk = 24;            // CheckShit_Fast

    GamePlaying();

    // The first selected cell; absent when nothing is selected.
    std::optional<Vec2> pos1;
    // Start of the last search.
    Vec2 POS1_SAVE;
    // Per marked cell: R = -1 when reached straight from the start (C left as it was),
    // else the turning cell. Rewritten in place by every search, never cleared by it.
    Grid<Vec2> SHIT_ROOT_POS;
    int row = 0;  // grid rows, ring included
    int col = 0;  // grid columns, ring included
    // True = the cell holds a live tile. Ring cells are never true.
    Grid<Flag> map;
    // True = reachable from the start of the last search with at most one turn, or the start.
    Grid<Flag> SHIT;
    // Meeting cell of the last successful search (also read by the line drawing).
    Vec2 POS_SAVE_MIDDLE;
    // During a best-way walk: the first meeting candidate that needs a turn.
    std::optional<Vec2> CheckShit_Fast_temp;
    // Walk directions, filled at construction; direction i is, in this order: decreasing
    // row, increasing row, decreasing column, increasing column.
    std::array<int, 4> DX;  // column step of direction i: 0, 0, -1, +1
    std::array<int, 4> DY;  // row step of direction i: -1, +1, 0, 0
    std::array<int, 2> D;   // the two step signs, taken in this order: -1, +1

    // Sizes map, SHIT (false) and SHIT_ROOT_POS ((0,0)) to rows x cols and sets row and
    // col. Called by PreLoad; the only place the search's grids allocate.
    void ResizeGrids(int rows, int cols);

    // --- Connection search -------------------------------------------------
    // The pair test: a path of at most three segments through empty cells from v0 (the
    // start, pos1 in play) to v1 (the end), or absent. Allocation-free.
    std::optional<LPath> CheckpairOnly(Vec2 v0, Vec2 v1);
    // Marks every empty cell v reaches with at most one turn; roots only when tracking.
    void SetShit(Vec2 v, bool isneedtotrack);
    // Marks along the row of the turning cell v, passing over cells already marked.
    void SetShitHorizontal(Vec2 v, bool isneedtotrack);
    // Marks along the column of the turning cell v, passing over cells already marked.
    void SetShitVerticle(Vec2 v, bool isneedtotrack);
    // Finds the meeting cell for the end v (slow search or plain fast walk) and builds the path.
    std::optional<LPath> CheckShit(Vec2 v, bool is_slow);
    // The search for the player's pair: picks the walks by how v lies to pos1.
    bool CheckShit_Slow(Vec2 v);
    // One straight walk out of v: dx is the row step, dy the column step.
    bool CheckShit_Slow_Child(Vec2 v, int dx, int dy);
    // The four straight walks out of v; with is_find_best_way a straight cell of the
    // start beats every cell that needs a turn.
    bool CheckShit_Fast(Vec2 v, bool is_find_best_way);
    // Same row: |C1 - C2|, otherwise |R1 - R2| (cells a tile slides along its line).
    int GetDistance(Vec2 disVec1, Vec2 disVec2) const;

  private:
    // Clears every mark, ring included; roots are left as they are.
    void ResetShit();

    bool Inside(int r, int c) const { return r >= 0 && r < row && c >= 0 && c < col; }
};

}  // namespace game
