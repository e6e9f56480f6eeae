// The board rules component: the model of the running level, the taps, the selection,
// the pair removal and the win, the connection search, and the dead-board test, hint
// and reshuffle that keep a board playable.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "board/ConnectionSearch.h"
#include "board/Grid.h"
#include "board/LPath.h"
#include "board/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace engine {
class Node;
}

namespace game {

class Boxlet;
class CuberCreater;
class TypeAction;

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

    // A removed pair is hidden and burst this long after it was accepted (scaled s).
    static constexpr double kBoomDelay = 0.2;
    // Automatic hint play: before the first tap of a pair, after the second tap, and
    // after showing the next hint (scaled s).
    static constexpr double kAutoBeforePair = 0.5;
    static constexpr double kAutoAfterPair = 0.2;
    static constexpr double kAutoAfterHint = 0.6;
    // Reshuffles of one dead board before giving up on it. Only a safety net: a board
    // whose occupied cells admit a connection is fixed within a few shuffles, and one
    // whose cells admit none is recognised and left alone before the first.
    static constexpr int kMaxReshuffles = 1000;
    // How far the connecting line may run beyond the inner area: through the ring, but
    // short of the ring cells' centres.
    static constexpr float kLineMargin = 0.2f;

    GamePlaying();

    // The board builder; scene setting.
    CuberCreater* cuberCreater = nullptr;
    // The builder's own grids (tile node and tile component of each inner cell), taken
    // over at every level reset. The builder, the board rules and the entry animation
    // share them; the slides and the reshuffle permute their entries in place.
    Grid<engine::Node*>* listBoxlet = nullptr;
    Grid<Boxlet*>* listScipt = nullptr;
    // The first selected cell; absent when nothing is selected.
    std::optional<Vec2> pos1;
    // The second selected cell while a pair is tested; absent otherwise.
    std::optional<Vec2> pos2;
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
    // Written by the search's own operations only: after a boxed-in start the next search
    // clears just that start's mark.
    Grid<Flag> SHIT;
    // Meeting cell of the last successful search (also read by the line drawing).
    Vec2 POS_SAVE_MIDDLE;
    // During a best-way walk: the first meeting candidate that needs a turn.
    std::optional<Vec2> CheckShit_Fast_temp;
    // Occupied cells examined by the last dead-board test; 0 = no live tile at all.
    int tcount = 0;
    // The connectable pair found by the last dead-board test, the earlier cell in
    // row-major order first; absent when it found none.
    std::optional<Vec2> HINT_POS0;
    std::optional<Vec2> HINT_POS1;
    // Home position of every cell, ring included, in the local space of the tiles' parent.
    Grid<glm::vec3> POS;
    int checkType = 0;  // the level's board type, 1 ... 7
    // The level has ended (won here, lost by the timer); taps are dropped.
    bool isGameOver = false;
    // The pause screen is open; taps are dropped.
    bool isPause = false;
    int winValue = 0;  // pairs in a level
    // The pair raised as a hint; absent when none is shown. They can outlive the hinted
    // tiles: a removed hint pair leaves its cells here until the next hint.
    std::optional<Vec2> found0;
    std::optional<Vec2> found1;
    // Half extents of the connecting line along x (rows) and z (columns).
    float maxR = 0.f;
    float maxC = 0.f;
    // The board rules object itself, as the board root publishes it.
    TypeAction* typeAction = nullptr;
    // Walk directions, filled at construction; direction i is, in this order: decreasing
    // row, increasing row, decreasing column, increasing column.
    std::array<int, 4> DX;  // column step of direction i: 0, 0, -1, +1
    std::array<int, 4> DY;  // row step of direction i: -1, +1, 0, 0
    std::array<int, 2> D;   // the two step signs, taken in this order: -1, +1
    int centerCol = 0;      // (col - 2) div 2: the last column of the first half (board type 7)
    int centerRow = 0;      // (row - 2) div 2: the last row of the first half (board type 6)
    int number = 0;         // pairs removed so far in this level
    // Scene setting: after a hint, keep removing the hinted pairs automatically.
    bool isAuto = false;
    // Reshuffles since the scene started, the player's and the automatic ones: a figure
    // for the headless runs.
    int reshuffleCount = 0;

    // Sizes map, SHIT (false) and SHIT_ROOT_POS ((0,0)) to rows x cols and sets row and
    // col. Called by PreLoad.
    void ResizeGrids(int rows, int cols);

    // --- Board state, selection and pair removal -----------------------------
    // Once per run, after the builder has created the tiles: sizes every grid and the
    // scratch lists to the builder's board. The only place the board rules allocate.
    void PreLoad();
    // Every screen reset, before the level is dealt.
    void Reset();
    // A tile was tapped: its node, row and column.
    void SetMapValue(engine::Node& boxlet, int nRow, int nCol);
    // Raises the tile (with the choice sound) or lowers it (silently).
    void Move(Boxlet* thisBoxletScript, bool isUp, bool isFind);
    // The removal of the accepted pair pos1/pos2, started by the board types before
    // they slide: its first step empties both cells at once; 0.2 s later it hides the
    // two nodes it remembered, shows the bursts and runs the win and dead-board tests.
    engine::Task EffectBoom();
    // Rejection of the pair: failure sound, the first tile sinks, the hint is lowered.
    void CheckFail();
    // The tiles at pos1 and pos2 are of one kind.
    bool CheckSame() const;
    // Hands every tile's face material back to its kind's cache, removed tiles too.
    void SetMat();
    // Board type of the level: 1 ... 7, repeating every seven levels.
    void SetTypePlay(int currentLevel);

    // --- Dead-board test, hint and shuffle -------------------------------------
    // Finds the first same-kind pair in row-major order that the fast walk connects
    // and keeps it in HINT_POS0/HINT_POS1. True also when no live tile is left.
    bool CheckIsAvailable();
    // Reshuffles until the board has a connectable pair, or until no shuffle could
    // give it one (see kMaxReshuffles).
    void CheckImposible();
    // Deals the live tiles anew onto the cells they occupy, then CheckImposible.
    void ResetMap();
    // Shows the pair of the dead-board test as a hint (reshuffling first if needed).
    void CheckAndSwapThings();
    // The hint button.
    void Find();
    // The shuffle button.
    void ReNew();
    // Lowers the hinted tiles that are still alive and forgets them.
    void ResetFind();
    // Draws the accepted pair's path from pos1, the meeting cell and pos2.
    void drawALine();
    // Clamps the points to the line's extents and hands them to the line.
    void SetLine(glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 p4);
    // Automatic hint play: removes the hinted pairs until one pair is left.
    engine::Task autoEat();

    // --- Connection search -------------------------------------------------
    // The pair test: a path of at most three segments through empty cells from v0 (the
    // start, pos1 in play) to v1 (the end), or absent. Allocation-free.
    std::optional<LPath> CheckpairOnly(Vec2 v0, Vec2 v1);
    // Marks every empty cell v reaches with at most one turn; roots only when tracking.
    // Like the other search operations, drops a cell outside the grid.
    void SetShit(Vec2 v, bool isneedtotrack);
    // Marks along the row of the turning cell v, passing over cells already marked.
    void SetShitHorizontal(Vec2 v, bool isneedtotrack);
    // Marks along the column of the turning cell v, passing over cells already marked.
    void SetShitVerticle(Vec2 v, bool isneedtotrack);
    // Finds the meeting cell for the end v (slow search or plain fast walk) and builds the path.
    std::optional<LPath> CheckShit(Vec2 v, bool is_slow);
    // The search for the player's pair: picks the walks by how v lies to pos1.
    bool CheckShit_Slow(Vec2 v);
    // One straight walk out of v: dx is the row step, dy the column step, one of them +1
    // or -1 and the other 0 (any other step meets nothing).
    bool CheckShit_Slow_Child(Vec2 v, int dx, int dy);
    // The four straight walks out of v; with is_find_best_way a straight cell of the
    // start beats every cell that needs a turn.
    bool CheckShit_Fast(Vec2 v, bool is_find_best_way);
    // Same row: |C1 - C2|, otherwise |R1 - R2| (cells a tile slides along its line).
    int GetDistance(Vec2 disVec1, Vec2 disVec2) const;

  protected:
    Boxlet* TileAt(const Vec2& v) const;
    engine::Node* NodeAt(const Vec2& v) const;
    bool InnerCell(int r, int c) const { return r >= 1 && r < row - 1 && c >= 1 && c < col - 1; }

    // The slide's list of (node, tile) pairs of one line, reserved by PreLoad.
    std::vector<std::pair<engine::Node*, Boxlet*>> slideList;

  private:
    void SetValue();
    void Clicked(int nRow, int nCol);
    void Select(Vec2 newVec2);
    void DeSelect();
    void Check(Vec2 newVec2);
    void Boom(engine::Node& p1, engine::Node& p2);
    void CheckGameOver();

    // Steps 1 to 3 of ResetMap: one shuffle, without the dead-board test.
    void Shuffle();

    bool Inside(int r, int c) const { return r >= 0 && r < row && c >= 0 && c < col; }

    // The walks of the search and of the dead-board test, and their scratch.
    ConnectionSearch search;
    // The shuffle's two parallel lists of live tiles, reserved by PreLoad.
    std::vector<engine::Node*> shuffleNodes;
    std::vector<Boxlet*> shuffleTiles;
};

}  // namespace game
