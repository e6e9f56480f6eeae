// The connection search's walks over the board rules' grids: the marking from a start, the
// slow and fast walks from an end, and the pair test and dead-board test built on them.
// The search state stays in GamePlaying's fields (marks, roots, start, meeting cell, turn
// candidate); this class keeps only what the walks need besides.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/LPath.h"
#include "board/Vec2.h"

namespace game {

class Boxlet;
class GamePlaying;

class ConnectionSearch {
  public:
    // Boards up to this many rows and columns, ring included, are searched on bit rows;
    // larger ones by the cell-by-cell walks.
    static constexpr int kBitRowCells = 64;

    // For a grid of rows x cols, as GamePlaying::ResizeGrids sizes the grids; after it
    // any mark may be set.
    void Resize(int rows, int cols);

    // GamePlaying's operations of the same names, for cells inside the grid.
    std::optional<LPath> CheckpairOnly(GamePlaying& g, Vec2 v0, Vec2 v1);
    bool CheckIsAvailable(GamePlaying& g);
    void SetShit(GamePlaying& g, Vec2 v, bool isneedtotrack);
    void SetShitHorizontal(GamePlaying& g, Vec2 v, bool isneedtotrack);
    void SetShitVerticle(GamePlaying& g, Vec2 v, bool isneedtotrack);
    std::optional<LPath> CheckShit(GamePlaying& g, Vec2 v, bool is_slow);
    bool CheckShit_Slow(GamePlaying& g, Vec2 v);
    bool CheckShit_Slow_Child(GamePlaying& g, Vec2 v, int dx, int dy);
    bool CheckShit_Fast(GamePlaying& g, Vec2 v, bool is_find_best_way);

    // Whether any two occupied cells connect by the fast walk, whatever their kinds:
    // when none do, no shuffle can make the board playable.
    bool LayoutConnects(GamePlaying& g);

  private:
    // Clears every mark, ring included; roots are left as they are.
    void ResetShit(GamePlaying& g);

    using Bits = std::uint64_t;

    // The bit-row search, for boards that fit. Reads map into openRows, from which the
    // walks below answer.
    void LoadRows(const GamePlaying& g);
    // The cells of column c that hold no tile, bit r for row r.
    Bits OpenColumnOf(int c) const;
    // How far SetShit's straight walks from v go: along its column (up, down) and along its
    // row (left, right), in cells; column is the cells of v's column without a tile.
    struct Straight {
        int up;
        int down;
        int left;
        int right;
    };
    Straight StraightFrom(Vec2 v, Bits column) const;
    // ResetShit then SetShit(v, true), with the same marks and roots cell for cell, after
    // LoadRows; s is StraightFrom v.
    void MarkFrom(GamePlaying& g, Vec2 v, Straight s);
    // The cells of column c that MarkFrom marked.
    Bits MarkedColumn(int c) const;
    // CheckShit_Fast(v, true) and CheckShit_Slow(v) of an end v, after MarkFrom.
    bool FastFrom(GamePlaying& g, Vec2 v) const;
    bool SlowFrom(GamePlaying& g, Vec2 v) const;
    // CheckpairOnly for a start with two or more open sides off the ring.
    std::optional<LPath> PairOnBits(GamePlaying& g, Vec2 v0, Vec2 v1);

    // Row-major index of the only cell that may be marked (the last search's start was
    // boxed in), or -1: any may be. ResetShit clears that one cell or the whole grid.
    int marksOnlyAt = -1;

    int rows = 0;
    int cols = 0;
    bool onBits = false;  // the grid fits the bit rows
    // The last MarkFrom: its start, how far its straight walks along the start's column
    // went (rows up and down), its straight cells along the start's row (the start
    // included), and whether the start's own root, which it keeps, has R = -1.
    struct Marking {
        Vec2 start;
        int up = 0;
        int down = 0;
        std::uint64_t line = 0;
        bool startStraight = false;
    };
    Marking marking;
    // The cells of each row without a tile, bit c for column c, as LoadRows read them; and
    // the marks MarkFrom worked out, likewise.
    std::array<Bits, kBitRowCells> openRows{};
    std::array<Bits, kBitRowCells> markRows{};
    // On a grid of at most kLaneCells rows and columns, with vector instructions, the same
    // rows again as 16-bit lanes: a column is then gathered from all the rows at once
    // instead of bit by bit. Lanes past the last row are masked out of every column.
    static constexpr int kLaneCells = 16;
    bool onLanes = false;
    alignas(16) std::array<std::uint16_t, kLaneCells> openLanes{};
    alignas(16) std::array<std::uint16_t, kLaneCells> markLanes{};

    // The dead-board test's live tiles in row-major order, reserved by Resize.
    struct LiveTile {
        Vec2 cell;
        const Boxlet* tile;
    };
    std::vector<LiveTile> liveTiles;
};

}  // namespace game
