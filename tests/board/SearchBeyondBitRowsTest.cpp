// The pair test and the dead-board test on boards too wide or too tall for the search's
// bit rows (over 64 cells, ring included), which take the cell-by-cell walks instead, and
// on a board made smaller, whose rows past its new last one the search must not read:
// the same answers, marks and roots as the step-by-step copy of
// tests/board/ReferenceSearch.h, calls following one another as in play.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

#include "board/ConnectionSearch.h"
#include "board/GamePlaying.h"
#include "presentation/Boxlet.h"
#include "tests/board/ReferenceSearch.h"

namespace game {
namespace {

// The grids and fields a search leaves behind, compared whole.
bool SameState(const GamePlaying& a, const GamePlaying& b) {
    const auto cells = static_cast<std::size_t>(a.row) * static_cast<std::size_t>(a.col);
    return a.POS1_SAVE == b.POS1_SAVE && a.POS_SAVE_MIDDLE == b.POS_SAVE_MIDDLE &&
           a.CheckShit_Fast_temp == b.CheckShit_Fast_temp &&
           std::equal(a.SHIT.Data(), a.SHIT.Data() + cells, b.SHIT.Data(),
                      [](Flag x, Flag y) { return bool(x) == bool(y); }) &&
           std::equal(a.SHIT_ROOT_POS.Data(), a.SHIT_ROOT_POS.Data() + cells,
                      b.SHIT_ROOT_POS.Data());
}

TEST(SearchBeyondBitRows, BoardsOverSixtyFourCellsAcrossSearchAsTheReferenceDoes) {
    constexpr int kBeyond = ConnectionSearch::kBitRowCells + 6;
    const int shapes[][2] = {{4, kBeyond}, {kBeyond, 4}, {kBeyond, kBeyond}};
    std::mt19937 rng(1614);
    int connected = 0;
    int pairs = 0;
    for (const auto& shape : shapes) {
        const int rows = shape[0];
        const int cols = shape[1];
        for (const double density : {0.3, 0.6, 0.95}) {
            GamePlaying game;
            GamePlaying ref;
            game.ResizeGrids(rows, cols);
            ref.ResizeGrids(rows, cols);
            std::deque<Boxlet> tiles;
            Grid<Boxlet*> grid;
            grid.Resize(rows, cols, nullptr);
            game.listScipt = ref.listScipt = &grid;
            std::bernoulli_distribution tile(density);
            for (int r = 1; r < rows - 1; ++r) {
                for (int c = 1; c < cols - 1; ++c) {
                    if (!tile(rng)) continue;
                    game.map(r, c) = ref.map(r, c) = true;
                    tiles.emplace_back().index = static_cast<int>(rng() % 12);
                    grid(r, c) = &tiles.back();
                }
            }
            std::uniform_int_distribution<int> r(0, rows - 1);
            std::uniform_int_distribution<int> c(0, cols - 1);
            for (int q = 0; q < 300; ++q) {
                const Vec2 v0(r(rng), c(rng));
                const Vec2 v1(r(rng), c(rng));
                game.map[v0] = ref.map[v0] = true;
                game.pos1 = ref.pos1 = v0;
                const auto path = game.CheckpairOnly(v0, v1);
                const auto refPath = test::reference::CheckpairOnly(ref, v0, v1);
                ASSERT_EQ(path ? path->Print() : "absent", refPath ? refPath->Print() : "absent")
                    << rows << "x" << cols << " " << v0.Print() << "-" << v1.Print();
                ASSERT_TRUE(SameState(game, ref)) << v0.Print() << "-" << v1.Print();
                connected += refPath.has_value();
            }
            const bool verdict = game.CheckIsAvailable();
            ASSERT_EQ(verdict, test::reference::CheckIsAvailable(ref));
            ASSERT_EQ(game.HINT_POS0, ref.HINT_POS0);
            ASSERT_EQ(game.HINT_POS1, ref.HINT_POS1);
            ASSERT_EQ(game.tcount, ref.tcount);
            if (ref.HINT_POS0) {
                ++pairs;
                EXPECT_TRUE(SameState(game, ref)) << rows << "x" << cols;
            }
        }
    }
    EXPECT_GT(connected, 100);
    EXPECT_GT(pairs, 3);
}

// Every open cell of the first board is left in the search's own copies of the rows; the
// second board has fewer rows, so a column read past its last row would find open cells.
TEST(SearchBeyondBitRows, ABoardMadeSmallerSearchesAsTheReferenceDoes) {
    const int shapes[][2] = {{16, 16}, {10, 14}, {16, 16}, {5, 16}};
    std::mt19937 rng(2027);
    GamePlaying game;
    GamePlaying ref;
    int connected = 0;
    for (const auto& shape : shapes) {
        const int rows = shape[0];
        const int cols = shape[1];
        game.ResizeGrids(rows, cols);
        ref.ResizeGrids(rows, cols);
        std::bernoulli_distribution tile(0.2);
        for (int r = 1; r < rows - 1; ++r) {
            for (int c = 1; c < cols - 1; ++c) game.map(r, c) = ref.map(r, c) = tile(rng);
        }
        std::uniform_int_distribution<int> r(1, rows - 2);
        std::uniform_int_distribution<int> c(1, cols - 2);
        for (int q = 0; q < 1000; ++q) {
            // Every other pair shares a column, whose walks are the ones that read a column.
            const Vec2 v0(r(rng), c(rng));
            const Vec2 v1(r(rng), q % 2 == 0 ? v0.C : c(rng));
            if (v1 == v0) continue;
            // The pair's tiles are put down for its test only, so the board keeps its density.
            const bool had0 = ref.map[v0];
            const bool had1 = ref.map[v1];
            game.map[v0] = ref.map[v0] = true;
            game.map[v1] = ref.map[v1] = true;
            game.pos1 = ref.pos1 = v0;
            const auto path = game.CheckpairOnly(v0, v1);
            const auto refPath = test::reference::CheckpairOnly(ref, v0, v1);
            ASSERT_EQ(path ? path->Print() : "absent", refPath ? refPath->Print() : "absent")
                << rows << "x" << cols << " " << v0.Print() << "-" << v1.Print();
            ASSERT_TRUE(SameState(game, ref)) << rows << "x" << cols << " " << v0.Print();
            connected += refPath.has_value();
            game.map[v0] = ref.map[v0] = had0;
            game.map[v1] = ref.map[v1] = had1;
        }
    }
    EXPECT_GT(connected, 200);
}

}  // namespace
}  // namespace game
