// The connection search of GamePlaying: the pair test CheckpairOnly,
// the marking it starts from, the walk order that decides which path is found, the
// walk limits, and agreement with an independent brute-force search.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/GamePlaying.h"
#include "tests/board/BoardPicture.h"

namespace game {
namespace {

using test::Board;
using test::EmptyBoardWith;
using test::FewestTurns;
using test::FullBoard;
using test::kCols;
using test::kRows;
using test::PathFault;

std::string Text(const std::optional<LPath>& p) {
    return p ? p->Print() : "absent";
}

// --- Side by side and straight lines --------------------------------------------------

TEST(ConnectionSearch, TwoTilesSideBySideInARowMeetThroughPos1) {
    Board b = EmptyBoardWith({4, 5}, {4, 6});
    const auto path = b.Search();
    EXPECT_EQ(Text(path), "lpath=(4,5)(4,6)");
    EXPECT_EQ(b.game.POS_SAVE_MIDDLE, Vec2(4, 5));  // the walk met pos1 itself
}

TEST(ConnectionSearch, TwoTilesSideBySideInAColumnMeetThroughPos1) {
    Board b = EmptyBoardWith({5, 3}, {4, 3});
    EXPECT_EQ(Text(b.Search()), "lpath=(5,3)(4,3)");
    EXPECT_EQ(b.game.POS_SAVE_MIDDLE, Vec2(5, 3));
}

TEST(ConnectionSearch, TilesSideBySideConnectOnAFullBoard) {
    Board b = FullBoard({4, 4}, {4, 5});
    EXPECT_EQ(Text(b.Search()), "lpath=(4,4)(4,5)");
    Board v = FullBoard({6, 9}, {5, 9});
    EXPECT_EQ(Text(v.Search()), "lpath=(6,9)(5,9)");
}

TEST(ConnectionSearch, StraightRowWithEmptyCellsMeetsTheStraightCellNextToTheEnd) {
    Board b = EmptyBoardWith({2, 2}, {2, 6});
    EXPECT_EQ(Text(b.Search()), "lpath=(2,2)(2,6)");
    // The walk of increasing column fails (nothing beyond the end is marked); the walk
    // of decreasing column meets the cell next to the end, marked as straight.
    EXPECT_EQ(b.game.POS_SAVE_MIDDLE, Vec2(2, 5));
    EXPECT_EQ(b.game.SHIT_ROOT_POS(2, 5).R, -1);
}

TEST(ConnectionSearch, StraightRowFromTheRightMeetsTheCellAfterTheEnd) {
    Board b = EmptyBoardWith({2, 6}, {2, 2});
    EXPECT_EQ(Text(b.Search()), "lpath=(2,6)(2,2)");
    EXPECT_EQ(b.game.POS_SAVE_MIDDLE, Vec2(2, 3));
}

TEST(ConnectionSearch, StraightColumnWithEmptyCellsHasTwoPoints) {
    Board b = EmptyBoardWith({2, 3}, {7, 3});
    EXPECT_EQ(Text(b.Search()), "lpath=(2,3)(7,3)");
    EXPECT_EQ(b.game.POS_SAVE_MIDDLE, Vec2(6, 3));
}

// --- Which path is found: the walk order ----------------------------------------------

TEST(ConnectionSearch, UTurnTakesTheRowOfHigherIndexAlthoughBothAreAsShort) {
    Board b({
        "..............",
        "..............",
        "..............",
        "..S#E.........",
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
    });
    ASSERT_EQ(b.start, Vec2(3, 2));
    ASSERT_EQ(b.end, Vec2(3, 4));
    EXPECT_EQ(Text(b.Search()), "lpath=(3,2)(4,2)(4,4)(3,4)");
    EXPECT_EQ(b.game.POS_SAVE_MIDDLE, Vec2(4, 4));
}

TEST(ConnectionSearch, UTurnFromTheOtherSideAlsoTakesTheRowOfHigherIndex) {
    Board b = EmptyBoardWith({3, 4}, {3, 2}, {{3, 3}});
    EXPECT_EQ(Text(b.Search()), "lpath=(3,4)(4,4)(4,2)(3,2)");
}

TEST(ConnectionSearch, UTurnInAColumnTakesTheColumnOfHigherIndex) {
    Board b = EmptyBoardWith({3, 5}, {5, 5}, {{4, 5}});
    EXPECT_EQ(Text(b.Search()), "lpath=(3,5)(3,6)(5,6)(5,5)");
}

TEST(ConnectionSearch, LCornerIsTheOneTheWalkOfDecreasingRowMeetsFirst) {
    Board b = EmptyBoardWith({2, 2}, {5, 6});
    EXPECT_EQ(Text(b.Search()), "lpath=(2,2)(2,6)(5,6)");
    EXPECT_EQ(b.game.POS_SAVE_MIDDLE, Vec2(2, 6));
}

TEST(ConnectionSearch, LCornerFromTheLowerTileIsFoundByTheWalkOfIncreasingRow) {
    // Out of the end (2,2) the walk of decreasing row meets only cells that need a
    // turn; the walk of increasing row then meets the straight cell (5,2).
    Board b = EmptyBoardWith({5, 6}, {2, 2});
    EXPECT_EQ(Text(b.Search()), "lpath=(5,6)(5,2)(2,2)");
}

TEST(ConnectionSearch, TwoSegmentPathInALaterWalkBeatsAnEarlierThreeSegmentCandidate) {
    // Corner (2,6) is a tile: the walk of decreasing row out of (6,6) meets only cells
    // that need a turn; the walk of decreasing column meets the straight cell (6,2).
    Board b = EmptyBoardWith({2, 2}, {6, 6}, {{2, 6}});
    EXPECT_EQ(Text(b.Search()), "lpath=(2,2)(6,2)(6,6)");
}

TEST(ConnectionSearch, FourPointPathIsTheFirstThreeSegmentCandidateInWalkOrder) {
    // Neither L-corner works: (4,6) blocks the column, (6,4) the row. Candidates lie in
    // all four walks out of (6,6); the walk of decreasing row comes first and meets
    // (5,6), whose turning cell (5,2) lies in the start's column.
    Board b({
        "..............",
        "..............",
        "..S...........",
        "..............",
        "......#.......",
        "..............",
        "....#.E.......",
        "..............",
        "..............",
        "..............",
    });
    EXPECT_EQ(Text(b.Search()), "lpath=(2,2)(5,2)(5,6)(6,6)");
    EXPECT_EQ(b.game.POS_SAVE_MIDDLE, Vec2(5, 6));
}

TEST(ConnectionSearch, FourPointPathTurnsInTheStartsRowWhenItsColumnIsClosed) {
    // (3,2) closes the start's column below it and (2,6) is the blocked corner, so no
    // cell of column 6 is marked; the walk of decreasing column out of (6,6) meets
    // (6,5), reached through the turning cell (2,5) of the start's row.
    Board b({
        "..............",
        "..............",
        "..S...#.......",
        "..#...........",
        "..............",
        "..............",
        "......E.......",
        "..............",
        "..............",
        "..............",
    });
    EXPECT_EQ(Text(b.Search()), "lpath=(2,2)(2,5)(6,5)(6,6)");
    EXPECT_EQ(b.game.POS_SAVE_MIDDLE, Vec2(6, 5));
}

TEST(ConnectionSearch, MarkingGivesACellReachableBothWaysTheTurningCellInTheStartsColumn) {
    Board b = EmptyBoardWith({2, 2}, {6, 6});
    b.game.SetShit(b.start, true);
    // (5,6) is reachable through (5,2) and through (2,6): the vertical walks run first
    // and the turn walks never overwrite a mark.
    EXPECT_TRUE(b.game.SHIT(5, 6));
    EXPECT_EQ(b.game.SHIT_ROOT_POS(5, 6), Vec2(5, 2));
    EXPECT_EQ(b.game.SHIT_ROOT_POS(8, 11), Vec2(8, 2));
    EXPECT_EQ(b.game.SHIT_ROOT_POS(0, 13), Vec2(0, 2));
    // Cells of the start's row and column are straight.
    EXPECT_EQ(b.game.SHIT_ROOT_POS(2, 6).R, -1);
    EXPECT_EQ(b.game.SHIT_ROOT_POS(9, 2).R, -1);
    // The plain fast walk takes the first marked cell, so its four-point path keeps
    // the turning cell in the start's column.
    EXPECT_EQ(Text(b.game.CheckShit(b.end, false)), "lpath=(2,2)(5,2)(5,6)(6,6)");
}

// --- Full board: only the ring is free -------------------------------------------------

TEST(ConnectionSearch, FullBoardConnectsTwoTilesOfInnerRowOneThroughTheRing) {
    Board b = FullBoard({1, 2}, {1, 6});
    EXPECT_EQ(Text(b.Search()), "lpath=(1,2)(0,2)(0,6)(1,6)");
}

TEST(ConnectionSearch, FullBoardConnectsTwoTilesOfInnerColumnOneThroughTheRing) {
    Board b = FullBoard({2, 1}, {6, 1});
    EXPECT_EQ(Text(b.Search()), "lpath=(2,1)(2,0)(6,0)(6,1)");
}

TEST(ConnectionSearch, FullBoardDoesNotConnectTilesThatAreNotSideBySideInside) {
    Board b = FullBoard({4, 4}, {4, 6});
    EXPECT_FALSE(b.Search());
    Board corner = FullBoard({1, 1}, {8, 12});  // around the ring: three turns
    EXPECT_EQ(FewestTurns(corner.game, corner.start, corner.end), 3);
    EXPECT_FALSE(corner.Search());
}

// --- No path ---------------------------------------------------------------------------

TEST(ConnectionSearch, PairWhoseOnlyConnectionNeedsThreeTurnsIsAbsent) {
    Board b({
        "..............",
        ".############.",
        ".#S..########.",
        ".###.########.",
        ".###.###E####.",
        ".###.###.####.",
        ".###.....####.",
        ".############.",
        ".############.",
        "..............",
    });
    ASSERT_EQ(FewestTurns(b.game, b.start, b.end), 3);
    EXPECT_FALSE(b.Search());
}

TEST(ConnectionSearch, MarksOfThePreviousSearchDoNotLeakIntoTheNext) {
    const std::vector<std::string> maze = {
        "..............", ".############.", ".#S..########.", ".###.########.", ".###.###E####.",
        ".###.###.####.", ".###.....####.", ".############.", ".############.", "..............",
    };
    Board b(maze);
    const Grid<Flag> walls = b.game.map;
    b.game.map.Fill(false);
    b.game.map[b.start] = true;
    b.game.map[b.end] = true;
    ASSERT_TRUE(b.Search());  // the open board marks every cell
    b.game.map = walls;
    EXPECT_FALSE(b.Search());
}

TEST(ConnectionSearch, WithoutPos1OnlyTheFastWalksRun) {
    // In play pos1 is always the start. Without it the slow walks have nothing to meet
    // and the fast walks run instead, which never report the start itself: tiles side by
    // side then connect only by a detour.
    Board full = FullBoard({4, 5}, {4, 6});
    full.game.pos1.reset();
    EXPECT_FALSE(full.Search());
    Board open = EmptyBoardWith({4, 5}, {4, 6});
    open.game.pos1.reset();
    EXPECT_EQ(Text(open.Search()), "lpath=(4,5)(3,5)(3,6)(4,6)");
}

TEST(ConnectionSearch, CellsOutsideTheGridAreDroppedWithoutAPath) {
    Board b = EmptyBoardWith({2, 2}, {5, 6});
    EXPECT_FALSE(b.game.CheckpairOnly(Vec2(-1, 2), Vec2(5, 6)));
    EXPECT_FALSE(b.game.CheckpairOnly(Vec2(2, 2), Vec2(5, kCols)));
    b.game.SetShit(Vec2(kRows, 0), true);  // marks nothing
    EXPECT_FALSE(b.game.SHIT(kRows - 1, 0));
}

// --- Marking details --------------------------------------------------------------------

TEST(ConnectionSearch, StraightCellsGetRootRowMinusOneAndKeepTheirOldColumn) {
    Board b = EmptyBoardWith({2, 2}, {6, 6});
    b.game.SHIT_ROOT_POS(2, 5) = Vec2(7, 9);
    b.game.SetShit(b.start, true);
    EXPECT_EQ(b.game.SHIT_ROOT_POS(2, 5), Vec2(-1, 9));
    EXPECT_EQ(b.game.POS1_SAVE, Vec2(2, 2));
    EXPECT_TRUE(b.game.SHIT(2, 2));  // the start itself is marked
}

TEST(ConnectionSearch, MarkingWithoutTrackingLeavesTheRootsAlone) {
    Board b = EmptyBoardWith({2, 2}, {6, 6});
    b.game.SetShit(b.start, false);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (Vec2(r, c) == b.end) continue;  // a tile: never marked
            EXPECT_TRUE(b.game.SHIT(r, c)) << Vec2(r, c).Print();
            EXPECT_EQ(b.game.SHIT_ROOT_POS(r, c), Vec2(0, 0)) << Vec2(r, c).Print();
        }
    }
}

TEST(ConnectionSearch, DirectionTablesAreFilledAtConstruction) {
    const GamePlaying g;
    EXPECT_EQ(g.D, (std::array<int, 2>{-1, +1}));
    EXPECT_EQ(g.DY, (std::array<int, 4>{-1, +1, 0, 0}));
    EXPECT_EQ(g.DX, (std::array<int, 4>{0, 0, -1, +1}));
}

TEST(ConnectionSearch, ResizeGridsSizesEveryGridAndClearsIt) {
    GamePlaying g;
    g.ResizeGrids(kRows, kCols);
    EXPECT_EQ(g.row, kRows);
    EXPECT_EQ(g.col, kCols);
    for (const Grid<Flag>* grid : {&g.map, &g.SHIT}) {
        EXPECT_EQ(grid->Rows(), kRows);
        EXPECT_EQ(grid->Cols(), kCols);
    }
    EXPECT_EQ(g.SHIT_ROOT_POS.Rows(), kRows);
    EXPECT_EQ(g.SHIT_ROOT_POS.Cols(), kCols);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            EXPECT_FALSE(g.map(r, c));
            EXPECT_FALSE(g.SHIT(r, c));
            EXPECT_EQ(g.SHIT_ROOT_POS(r, c), Vec2(0, 0));
        }
    }
}

// --- Walk limits: fixed, whatever the board size ----------------------------------------

Board OpenBoard(int rows, int cols) {
    return Board(test::OpenPicture(rows, cols));
}

TEST(ConnectionSearch, StraightMarkingWalksReach24Cells) {
    Board wide = OpenBoard(1, 30);
    wide.game.map(0, 0) = true;
    wide.game.SetShit(Vec2(0, 0), true);
    EXPECT_TRUE(wide.game.SHIT(0, 24));
    EXPECT_FALSE(wide.game.SHIT(0, 25));

    Board tall = OpenBoard(30, 1);
    tall.game.map(29, 0) = true;
    tall.game.SetShit(Vec2(29, 0), true);
    EXPECT_TRUE(tall.game.SHIT(5, 0));
    EXPECT_FALSE(tall.game.SHIT(4, 0));
}

TEST(ConnectionSearch, TurnWalkAlongARowReaches14Cells) {
    Board b = OpenBoard(4, 20);
    b.game.map(1, 0) = true;  // the start
    b.game.map(1, 1) = true;  // closes the start's row
    b.game.SetShit(Vec2(1, 0), true);
    for (int r : {0, 2, 3}) {
        EXPECT_TRUE(b.game.SHIT(r, 14)) << "row " << r;
        EXPECT_FALSE(b.game.SHIT(r, 15)) << "row " << r;
    }
}

TEST(ConnectionSearch, TurnWalkAlongAColumnReaches15Cells) {
    Board b = OpenBoard(20, 4);
    b.game.map(0, 1) = true;  // the start
    b.game.map(1, 1) = true;  // closes the start's column
    b.game.SetShit(Vec2(0, 1), true);
    for (int c : {0, 2, 3}) {
        EXPECT_TRUE(b.game.SHIT(15, c)) << "column " << c;
        EXPECT_FALSE(b.game.SHIT(16, c)) << "column " << c;
    }
}

// Start (0,0) and end (0,2) with a tile between; tiles in column 1 from row 1 down to
// lastWall, so the first marked cell below the end is (lastWall + 1, 2).
Board UTurnDownTo(int lastWall) {
    test::Picture p = test::OpenPicture(22, 3);
    p[0] = "S#E";
    for (int r = 1; r <= lastWall; ++r) p[r][1] = '#';
    return Board(p);
}

TEST(ConnectionSearch, SlowWalkReaches19Cells) {
    Board near = UTurnDownTo(18);
    EXPECT_EQ(Text(near.Search()), "lpath=(0,0)(19,0)(19,2)(0,2)");

    Board far = UTurnDownTo(19);
    EXPECT_EQ(FewestTurns(far.game, far.start, far.end), 2);  // a path exists, out of reach
    EXPECT_FALSE(far.Search());
}

// Start (0,0); column 1 closed below row 0, so column 2 is marked only by the turn walk
// out of (0,2): straight (0,2), turns (1,2) ... (15,2). The end sits in column 2.
Board ColumnTwoEnd(int endRow) {
    test::Picture p = test::OpenPicture(26, 3);
    p[0][0] = 'S';
    p[endRow][2] = 'E';
    for (int r = 1; r <= 25; ++r) p[r][1] = '#';
    return Board(p);
}

TEST(ConnectionSearch, FastWalkReaches24Cells) {
    Board near = ColumnTwoEnd(24);
    EXPECT_EQ(Text(near.Search()), "lpath=(0,0)(0,2)(24,2)");
    EXPECT_EQ(near.game.POS_SAVE_MIDDLE, Vec2(0, 2));  // the straight cell, 24 away

    Board far = ColumnTwoEnd(25);
    const auto path = far.Search();
    // (0,2) is 25 away: the first turn candidate (15,2) is taken; the four-point path
    // (0,0)(0,2)(15,2)(25,2) trims to three points.
    EXPECT_EQ(Text(path), "lpath=(0,0)(0,2)(25,2)");
    EXPECT_EQ(far.game.POS_SAVE_MIDDLE, Vec2(15, 2));
}

// --- GetDistance ------------------------------------------------------------------------

TEST(ConnectionSearch, GetDistanceCountsColumnsInOneRowElseRows) {
    const GamePlaying g;
    EXPECT_EQ(g.GetDistance(Vec2(3, 1), Vec2(3, 7)), 6);
    EXPECT_EQ(g.GetDistance(Vec2(2, 4), Vec2(9, 4)), 7);
    EXPECT_EQ(g.GetDistance(Vec2(2, 4), Vec2(5, 6)), 3);
    EXPECT_EQ(g.GetDistance(Vec2(5, 6), Vec2(5, 6)), 0);
}

// --- Agreement with a brute-force search -------------------------------------------------

TEST(ConnectionSearch, OnTheDefaultBoardFindsExactlyThePairsWithAtMostTwoTurns) {
    std::mt19937 rng(20240611);
    int found = 0;
    int absent = 0;
    for (int board = 0; board < 200; ++board) {
        const double density = 0.2 + 0.75 * (board % 8) / 7.0;
        std::bernoulli_distribution live(density);
        Board b = OpenBoard(kRows, kCols);
        std::vector<Vec2> tiles;
        for (int r = 1; r < kRows - 1; ++r) {
            for (int c = 1; c < kCols - 1; ++c) {
                if (!live(rng)) continue;
                b.game.map(r, c) = true;
                tiles.emplace_back(r, c);
            }
        }
        if (tiles.size() < 2) continue;
        std::uniform_int_distribution<std::size_t> pick(0, tiles.size() - 1);
        for (int pair = 0; pair < 40; ++pair) {
            const Vec2 s = tiles[pick(rng)];
            const Vec2 e = tiles[pick(rng)];
            if (s == e) continue;
            b.game.pos1 = s;
            const auto path = b.game.CheckpairOnly(s, e);
            const int turns = FewestTurns(b.game, s, e);
            const std::string where = "board " + std::to_string(board) + " " + s.Print() + "-" +
                                      e.Print() + " " + Text(path);
            if (turns > 2) {
                EXPECT_FALSE(path) << where;
                ++absent;
                continue;
            }
            ASSERT_TRUE(path) << where << " (fewest turns " << turns << ")";
            EXPECT_EQ(PathFault(b.game, *path, s, e), "") << where;
            // A two-segment path always beats a three-segment one, a straight line both.
            EXPECT_EQ(path->N, turns + 2) << where;
            ++found;
        }
    }
    EXPECT_GT(found, 1000);
    EXPECT_GT(absent, 1000);
}

}  // namespace
}  // namespace game
