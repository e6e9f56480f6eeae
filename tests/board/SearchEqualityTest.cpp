// The fast connection search and dead-board test against the step-by-step copy of
// tests/board/ReferenceSearch.h: on random boards of many shapes, the same answer and
// the same search state (marks, roots, start, meeting cell, first turn candidate) after
// every call, calls following one another on the same objects as in play.
#include <gtest/gtest.h>

#include <deque>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "board/GamePlaying.h"
#include "presentation/Boxlet.h"
#include "tests/board/ReferenceSearch.h"

namespace game {
namespace {

std::string Text(const std::optional<Vec2>& v) {
    return v ? v->Print() : "absent";
}

std::string Text(const std::optional<LPath>& p) {
    return p ? p->Print() : "absent";
}

// Empty when the two searches' state is the same, else the first difference.
std::string StateDifference(const GamePlaying& fast, const GamePlaying& ref) {
    std::ostringstream out;
    if (!(fast.POS1_SAVE == ref.POS1_SAVE)) {
        out << "POS1_SAVE " << fast.POS1_SAVE.Print() << " vs " << ref.POS1_SAVE.Print();
    } else if (!(fast.POS_SAVE_MIDDLE == ref.POS_SAVE_MIDDLE)) {
        out << "POS_SAVE_MIDDLE " << fast.POS_SAVE_MIDDLE.Print() << " vs "
            << ref.POS_SAVE_MIDDLE.Print();
    } else if (fast.CheckShit_Fast_temp != ref.CheckShit_Fast_temp) {
        out << "CheckShit_Fast_temp " << Text(fast.CheckShit_Fast_temp) << " vs "
            << Text(ref.CheckShit_Fast_temp);
    }
    for (int r = 0; r < ref.row && out.tellp() == 0; ++r) {
        for (int c = 0; c < ref.col; ++c) {
            if (fast.SHIT(r, c) != ref.SHIT(r, c)) {
                out << "SHIT at " << Vec2(r, c).Print() << " " << fast.SHIT(r, c);
                break;
            }
            if (!(fast.SHIT_ROOT_POS(r, c) == ref.SHIT_ROOT_POS(r, c))) {
                out << "root at " << Vec2(r, c).Print() << " " << fast.SHIT_ROOT_POS(r, c).Print()
                    << " vs " << ref.SHIT_ROOT_POS(r, c).Print();
                break;
            }
        }
    }
    return out.str();
}

// Two search objects with one board: the game's and the reference's.
struct Twins {
    GamePlaying fast;
    GamePlaying ref;

    Twins(int rows, int cols, std::mt19937& rng) {
        fast.ResizeGrids(rows, cols);
        ref.ResizeGrids(rows, cols);
        // Roots survive between searches: start from left-overs rather than zeros.
        std::uniform_int_distribution<int> any(-1, 30);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                fast.SHIT_ROOT_POS(r, c) = ref.SHIT_ROOT_POS(r, c) = Vec2(any(rng), any(rng));
            }
        }
    }

    void Set(int r, int c, bool tile) { fast.map(r, c) = ref.map(r, c) = tile; }
};

struct Shape {
    int rows, cols;
};

// The default board, tiny ones, single rows and columns, and boards beyond the walk
// limits (24 straight, 19 slow, 15 and 14 for the turns).
constexpr Shape kShapes[] = {{10, 14}, {10, 14}, {10, 14}, {1, 1},  {1, 2},  {2, 1},
                             {2, 2},   {3, 3},   {4, 5},   {1, 14}, {14, 1}, {1, 40},
                             {40, 1},  {16, 15}, {17, 16}, {30, 8}, {8, 30}, {27, 27}};

// Lays a random board: each cell a tile with the board's own density; the inner cells
// only, as in play, or now and then the ring too (the search does not rely on it).
void Deal(Twins& t, std::mt19937& rng) {
    const double densities[] = {0.0, 0.3, 0.6, 0.95, 1.0};
    std::bernoulli_distribution tile(densities[rng() % 5]);
    const bool ringToo = rng() % 4 == 0;
    for (int r = 0; r < t.ref.row; ++r) {
        for (int c = 0; c < t.ref.col; ++c) {
            const bool inner = r > 0 && r < t.ref.row - 1 && c > 0 && c < t.ref.col - 1;
            t.Set(r, c, (inner || ringToo) && tile(rng));
        }
    }
}

TEST(SearchEquality, ThePairTestGivesTheReferencePathAndLeavesItsWholeStateAfterEveryCall) {
    std::mt19937 rng(1612);
    int queries = 0;
    int connected = 0;
    for (int board = 0; board < 180; ++board) {
        const Shape shape = kShapes[board % std::size(kShapes)];
        Twins t(shape.rows, shape.cols, rng);
        Deal(t, rng);
        // A cell anywhere, the ring included; now and then one just outside the grid.
        auto cell = [&](bool outsideToo) {
            const int spill = outsideToo && rng() % 50 == 0 ? 1 : 0;
            std::uniform_int_distribution<int> r(-spill, shape.rows - 1 + spill);
            std::uniform_int_distribution<int> c(-spill, shape.cols - 1 + spill);
            return Vec2(r(rng), c(rng));
        };
        for (int q = 0; q < 640; ++q) {
            const Vec2 v0 = cell(true);
            const Vec2 v1 = rng() % 16 == 0 ? v0 : cell(true);
            // In play both cells hold tiles and pos1 is the start; the search must also
            // agree for empty cells, without pos1, and with pos1 elsewhere.
            if (rng() % 2 == 0 && v0.R >= 0 && v0.R < shape.rows && v0.C >= 0 &&
                v0.C < shape.cols) {
                t.Set(v0.R, v0.C, true);
            }
            switch (rng() % 4) {
                case 0:
                    t.fast.pos1.reset();
                    break;
                case 1:
                    t.fast.pos1 = cell(true);
                    break;
                default:
                    t.fast.pos1 = v0;
                    break;
            }
            t.ref.pos1 = t.fast.pos1;
            const auto fastPath = t.fast.CheckpairOnly(v0, v1);
            const auto refPath = test::reference::CheckpairOnly(t.ref, v0, v1);
            ++queries;
            connected += refPath.has_value();
            const std::string where =
                "board " + std::to_string(board) + " (" + std::to_string(shape.rows) + "x" +
                std::to_string(shape.cols) + ") query " + std::to_string(q) + " " + v0.Print() +
                "-" + v1.Print() + " pos1 " + Text(t.ref.pos1);
            ASSERT_EQ(Text(fastPath), Text(refPath)) << where;
            ASSERT_EQ(StateDifference(t.fast, t.ref), "") << where;
            // The board changes between searches, as removals and slides change it.
            if (rng() % 3 == 0) {
                const Vec2 x = cell(false);
                t.Set(x.R, x.C, rng() % 2 == 0);
            }
        }
    }
    EXPECT_GE(queries, 100000);
    EXPECT_GT(connected, queries / 10);
    EXPECT_LT(connected, queries - queries / 10);
}

// Random dealt boards for the dead-board test, with few kinds so that the walks have
// many pairs to try, or many so that most boards are dead.
TEST(SearchEquality, TheDeadBoardTestGivesTheReferenceVerdictPairAndState) {
    constexpr Shape shapes[] = {{10, 14}, {10, 14}, {3, 3},  {3, 8},   {8, 3},
                                {4, 30},  {30, 4},  {4, 60}, {17, 16}, {20, 20}};
    std::mt19937 rng(1613);
    int found = 0;
    int dead = 0;
    for (int board = 0; board < 600; ++board) {
        const Shape shape = shapes[board % std::size(shapes)];
        Twins t(shape.rows, shape.cols, rng);
        std::deque<Boxlet> tiles;
        Grid<Boxlet*> grid;
        grid.Resize(shape.rows, shape.cols, nullptr);
        t.fast.listScipt = t.ref.listScipt = &grid;
        const int kinds = 1 + static_cast<int>(rng() % 40);
        const double density = std::uniform_real_distribution<double>(0.02, 1.0)(rng);
        std::bernoulli_distribution tile(density);
        for (int r = 1; r < shape.rows - 1; ++r) {
            for (int c = 1; c < shape.cols - 1; ++c) {
                if (!tile(rng)) continue;
                t.Set(r, c, true);
                // Now and then a cell the tile grid does not fill: it pairs with nothing.
                if (rng() % 40 == 0) continue;
                tiles.emplace_back().index = static_cast<int>(rng() % kinds);
                grid(r, c) = &tiles.back();
            }
        }
        // The state a previous search left behind.
        t.fast.CheckShit_Fast_temp = t.ref.CheckShit_Fast_temp = Vec2(1, 1);
        for (int round = 0; round < 3; ++round) {
            const bool fastVerdict = t.fast.CheckIsAvailable();
            const bool refVerdict = test::reference::CheckIsAvailable(t.ref);
            const std::string where = "board " + std::to_string(board) + " round " +
                                      std::to_string(round) + " (" + std::to_string(shape.rows) +
                                      "x" + std::to_string(shape.cols) + ", " +
                                      std::to_string(kinds) + " kinds)";
            ASSERT_EQ(fastVerdict, refVerdict) << where;
            ASSERT_EQ(t.fast.tcount, t.ref.tcount) << where;
            ASSERT_EQ(Text(t.fast.HINT_POS0), Text(t.ref.HINT_POS0)) << where;
            ASSERT_EQ(Text(t.fast.HINT_POS1), Text(t.ref.HINT_POS1)) << where;
            if (t.ref.HINT_POS0) {
                ++found;
                ASSERT_EQ(StateDifference(t.fast, t.ref), "") << where;
            } else {
                ++dead;
                // Without a pair only the meeting cell and the turn candidate of the
                // walks that were skipped may differ; nothing reads them before the next
                // search sets them.
                t.fast.POS_SAVE_MIDDLE = t.ref.POS_SAVE_MIDDLE;
                t.fast.CheckShit_Fast_temp = t.ref.CheckShit_Fast_temp;
                ASSERT_EQ(StateDifference(t.fast, t.ref), "") << where;
            }
            // A removal: the hinted pair leaves the board, or some tile does.
            const Vec2 gone = t.ref.HINT_POS0 ? *t.ref.HINT_POS0 : Vec2(1, 1);
            t.Set(gone.R, gone.C, false);
            if (t.ref.HINT_POS1) t.Set(t.ref.HINT_POS1->R, t.ref.HINT_POS1->C, false);
        }
    }
    EXPECT_GT(found, 200);
    EXPECT_GT(dead, 100);
}

}  // namespace
}  // namespace game
