// Tile heights on the real scene: every way a raised tile comes down leaves it level with
// the tiles nobody touched, and its press-down dips below them, never above.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "level/CuberCreater.h"
#include "presentation/Boxlet.h"
#include "tests/flow/FlowScene.h"

namespace {

using game::Boxlet;
using Flow = game::test::FlowScene;

float Height(const Boxlet& tile) {
    return tile.node()->position().y;
}

// The board of a level in play, with the tiles the cases use picked from it.
struct Board {
    Flow& flow;
    Boxlet* chosen = nullptr;     // the tile the player raises
    Boxlet* otherKind = nullptr;  // a tile of another kind, for a refused pair
    std::vector<Boxlet*> tiles;

    explicit Board(Flow& f) : flow(f) {
        const game::CuberCreater& builder = *flow.board->cubeCreater;
        for (int r = 1; r < builder.numberRow - 1; ++r) {
            for (int c = 1; c < builder.numberCol - 1; ++c)
                tiles.push_back(builder.listScipt(r, c));
        }
        chosen = tiles[tiles.size() / 2];
        for (Boxlet* t : tiles) {
            if (t->index != chosen->index) otherKind = t;
        }
    }
    static void Tap(Boxlet& tile) {
        engine::Input::QueuePointer(engine::PointerPhase::Down, tile.node());
    }
    // Steps `seconds`, noting the lowest height `watched` reached.
    float StepWatching(const Boxlet& watched, double seconds) {
        float lowest = Height(watched);
        for (int f = 0; f < static_cast<int>(seconds * 60.0); ++f) {
            flow.driver.Step();
            lowest = std::min(lowest, Height(watched));
        }
        return lowest;
    }
    // The tiles that took part: their rest height must be everyone else's.
    bool Untouched(const Boxlet* t, const std::vector<Boxlet*>& moved) const {
        return std::find(moved.begin(), moved.end(), t) == moved.end();
    }
};

struct Lowering {
    const char* name;
    // Raises tiles and brings them down again; returns the tiles that moved.
    std::function<std::vector<Boxlet*>(Board&)> play;
    friend void PrintTo(const Lowering& l, std::ostream* os) { *os << l.name; }
};

class TileRestHeightTest : public ::testing::TestWithParam<Lowering> {};

TEST_P(TileRestHeightTest, ALoweredTileRestsLevelWithUntouchedTilesAndPressesDownBelowThem) {
    Flow flow;
    flow.StartLevelFromHome(1);
    flow.WaitForGate();
    flow.driver.StepSeconds(1.0);
    Board board(flow);
    ASSERT_NE(board.otherKind, nullptr);
    const float rest = Height(*board.tiles.front());
    for (const Boxlet* t : board.tiles) ASSERT_FLOAT_EQ(Height(*t), rest);

    const float lowest = [&] {
        // The rise starts with a dip: it must go down from the rest height, not up.
        Board::Tap(*board.chosen);
        return board.StepWatching(*board.chosen, 0.1);
    }();
    EXPECT_LT(lowest, rest - 0.01f) << "the press-down does not go below the resting tiles";

    const std::vector<Boxlet*> moved = GetParam().play(board);
    board.StepWatching(*board.chosen, 1.0);
    int checked = 0;
    for (const Boxlet* t : moved) {
        if (t->State == Boxlet::state::selecting) continue;  // still raised on purpose
        EXPECT_FLOAT_EQ(Height(*t), rest) << "tile at (" << t->row << ", " << t->col << ")";
        ++checked;
    }
    EXPECT_GT(checked, 0);
    for (const Boxlet* t : board.tiles) {
        if (board.Untouched(t, moved)) {
            EXPECT_FLOAT_EQ(Height(*t), rest);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    TileHeights, TileRestHeightTest,
    ::testing::Values(Lowering{"Deselected",
                               [](Board& b) {
                                   Board::Tap(*b.chosen);  // the second tap on the chosen tile
                                   return std::vector<Boxlet*>{b.chosen};
                               }},
                      Lowering{"RefusedAsAPair",
                               [](Board& b) {
                                   Board::Tap(*b.otherKind);
                                   return std::vector<Boxlet*>{b.chosen, b.otherKind};
                               }},
                      Lowering{
                          "HintTakenDown",
                          [](Board& b) {
                              Board::Tap(*b.chosen);  // let go first, so the hint is all that is up
                              b.StepWatching(*b.chosen, 0.5);
                              game::TypeAction& rules = b.flow.rules();
                              rules.Find();
                              b.StepWatching(*b.chosen, 0.5);
                              if (!rules.found0 || !rules.found1) return std::vector<Boxlet*>{};
                              const auto& tiles = b.flow.board->cubeCreater->listScipt;
                              std::vector<Boxlet*> moved{tiles(rules.found0->R, rules.found0->C),
                                                         tiles(rules.found1->R, rules.found1->C)};
                              // Choosing a tile outside the hint takes the hint down.
                              for (Boxlet* t : b.tiles) {
                                  if (t != moved[0] && t != moved[1]) {
                                      Board::Tap(*t);
                                      moved.push_back(t);
                                      break;
                                  }
                              }
                              return moved;
                          }}),
    [](const ::testing::TestParamInfo<Lowering>& info) { return std::string(info.param.name); });

}  // namespace
