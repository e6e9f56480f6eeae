// The keyboard cursor's steps over the board: holes skipped along the line, the nearest
// live cell of the next line when the line has none, no wrapping; its start and its routes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardCursor.h"

namespace {

using game::BoardCursor;
using game::Flag;
using game::Grid;
using game::Vec2;

// One line per row: '.' a hole (or the ring), '#' a live cell, 'S' the cursor's cell (live
// unless written 's', a hole whose tile was just taken), 'E' where the step must land
// (live); no 'E': the cursor stays.
struct Picture {
    Grid<Flag> live;
    // Stays unset by the picture when it has no 'S' or 's'; the tests that build such boards read
    // only the live grid.
    Vec2 from;
    Vec2 lands;

    // Needs at least one row, and the first row fixes the width: a shorter later row throws from
    // at(), while extra cells in a longer one are dropped.
    explicit Picture(const std::vector<std::string>& rows) {
        live.Resize(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
        bool end = false;
        for (int r = 0; r < live.Rows(); ++r) {
            for (int c = 0; c < live.Cols(); ++c) {
                const char ch = rows[static_cast<std::size_t>(r)].at(static_cast<std::size_t>(c));
                // A lower-case 's' is missing here on purpose: the cursor's cell is recorded below
                // but stays a hole.
                live(r, c) = ch == '#' || ch == 'S' || ch == 'E';
                if (ch == 'S' || ch == 's') from = Vec2(r, c);
                if (ch == 'E') {
                    lands = Vec2(r, c);
                    end = true;
                }
            }
        }
        // Waits until the scan is over, since the cursor's cell is known only then; cases where
        // the cursor must stay thus use the same comparison as the others.
        if (!end) lands = from;
    }
};

// Vec2 holds row first, then column, and rows grow downwards, so up is row -1.
constexpr Vec2 kUp(-1, 0), kDown(1, 0), kLeft(0, -1), kRight(0, 1);

struct Case {
    const char* what;
    Vec2 step;
    std::vector<std::string> board;
};

TEST(BoardCursorTest, AStepLandsOnTheLiveCellAPlayerExpectsThatWay) {
    // In the first tie the cursor leaves (1,3) downwards; row 2 is empty, and row 3 has live cells
    // at columns 2 and 4, each one column away, so (3,2) wins. For left and right steps the lines
    // are columns: from (1,7) columns 6 to 2 are empty and (2,1) is taken.
    const Case cases[] = {
        {"the neighbour", kRight, {"......", ".#SE#.", ".####.", "......"}},
        {"over a hole in the row", kRight, {"......", ".S..E.", ".####.", "......"}},
        {"over holes in the column", kUp, {"......", ".#E##.", ".#..#.", ".#S##.", "......"}},
        {"the next row's nearest cell when the column ends in holes",
         kDown,
         {".......", ".##S##.", ".......", "....E#.", "......."}},
        {"a tie between two nearest cells goes to the lower column",
         kDown,
         {".......", "...S...", ".......", "..E.#..", "......."}},
        {"a tie going up goes to the lower column too",
         kUp,
         {".......", "..E.#..", ".......", "...S...", "......."}},
        {"past empty lines to the first line with a live cell",
         kLeft,
         {"........", ".......S", ".E......", "........"}},
        {"no wrap at the right edge", kRight, {"......", ".###S.", ".####.", "......"}},
        {"no wrap at the top: the ring is never live",
         kUp,
         {"......", ".#S##.", ".####.", "......"}},
        {"from a taken tile's hole along its row", kLeft, {"......", ".E.s#.", ".####.", "......"}},
        {"from a hole, the next line when its own has none",
         kDown,
         {"......", ".#s##.", "......", "...E..", "......"}},
        {"nothing left that way: it stays", kLeft, {"......", ".s....", ".#....", "......"}},
    };
    for (const Case& c : cases) {
        const Picture p(c.board);
        EXPECT_EQ(BoardCursor::Move(p.live, p.from, c.step), p.lands) << c.what;
    }
}

TEST(BoardCursorTest, AStepOfMoreThanOneCellOrNoneIsRefused) {
    const Picture p({"....", ".S#.", ".##.", "...."});
    // No step, a diagonal and a double step. The diagonal would reach the live cell (2,2), so
    // staying there shows a refusal, not a lack of targets.
    for (const Vec2 step : {Vec2(0, 0), Vec2(1, 1), Vec2(0, 2)}) {
        EXPECT_EQ(BoardCursor::Move(p.live, p.from, step), p.from);
    }
}

TEST(BoardCursorTest, TheCursorStartsOnTheLiveCellNearestTheMiddleAndNowhereOnAnEmptyBoard) {
    EXPECT_EQ(BoardCursor::Start(Picture({"......", ".####.", ".####.", "......"}).live),
              Vec2(1, 2));
    // The two cells mirror each other about the grid's centre; the one in the lower row index is
    // expected.
    EXPECT_EQ(BoardCursor::Start(Picture({"......", ".#....", "....#.", "......"}).live),
              Vec2(1, 1));
    EXPECT_EQ(BoardCursor::Start(Picture({"....", "....", "...."}).live), std::nullopt);
}

TEST(BoardCursorTest, ARouteReachesEveryLiveCellOfAHoledBoardInSteps) {
    const Picture p({
        "..........",
        ".S#..#.##.",
        ".#......#.",
        "....##....",
        ".#.....#..",
        ".##.#...#.",
        "..........",
    });
    for (int r = 0; r < p.live.Rows(); ++r) {
        for (int c = 0; c < p.live.Cols(); ++c) {
            // The start is skipped because its own route is empty, which the assertion below would
            // reject.
            if (!p.live(r, c) || Vec2(r, c) == p.from) continue;
            const std::vector<Vec2> route = BoardCursor::Route(p.live, p.from, Vec2(r, c));
            ASSERT_FALSE(route.empty()) << r << "," << c;
            Vec2 at = p.from;
            // A route holds steps, not cells, so replaying it through Move checks that both follow
            // the same rules.
            for (const Vec2 step : route) at = BoardCursor::Move(p.live, at, step);
            EXPECT_EQ(at, Vec2(r, c));
        }
    }
    // An empty route stands both for being there already and for a target that cannot be reached.
    EXPECT_TRUE(BoardCursor::Route(p.live, p.from, p.from).empty());
    EXPECT_TRUE(BoardCursor::Route(p.live, p.from, Vec2(0, 0)).empty());  // the ring
}

}  // namespace
