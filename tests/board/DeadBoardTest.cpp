// The dead-board test and the reshuffle: which pair is found, the side-by-side blind
// spot, what a shuffle keeps, and that reshuffling always comes to an end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "flow/InGameScript.h"
#include "tests/board/BoardScene.h"

namespace game {
namespace {

using test::BoardScene;
using test::Picture;

constexpr int kBoomFrames = 12;  // 0.2 s of 1/60 s frames

Picture Sparse(const std::vector<std::pair<Vec2, char>>& tiles, int rows = 10, int cols = 14) {
    Picture p = test::Empty(rows, cols);
    for (const auto& [v, kind] : tiles) p[v.R][v.C] = kind;
    return p;
}

std::multiset<int> LiveKinds(BoardScene& s) {
    std::multiset<int> kinds;
    for (int r = 1; r < s.rules.row - 1; ++r) {
        for (int c = 1; c < s.rules.col - 1; ++c) {
            if (s.rules.map(r, c)) kinds.insert(s.TileAt(r, c).index);
        }
    }
    return kinds;
}

// A 3 x 4 block whose only pair, z, sits side by side in its middle row: every detour
// between the two is walled in by tiles of kinds of their own.
const Picture kWalledNeighbours = {
    "..............",  //
    "..............",  //
    "..............",  //
    "....bcde......",  //
    "....fzzg......",  //
    "....hijk......",  //
    "..............",  //
    "..............",  //
    "..............",  //
    "..............",
};

TEST(DeadBoard, TheFirstCellInRowMajorOrderWithAPartnerWins) {
    BoardScene s;
    s.Lay(Sparse({{{1, 3}, 'a'}, {{2, 5}, 'a'}, {{1, 1}, 'b'}, {{4, 4}, 'b'}}));
    EXPECT_TRUE(s.rules.CheckIsAvailable());
    EXPECT_EQ(s.rules.HINT_POS0, Vec2(1, 1));
    EXPECT_EQ(s.rules.HINT_POS1, Vec2(4, 4));
    EXPECT_EQ(s.rules.tcount, 1);
}

struct TwoTiles {
    const char* what;
    Vec2 a, b;  // a before b in row-major order
};

TEST(DeadBoard, TwoLastTilesAreFoundWhereverTheyLie) {
    const TwoTiles cases[] = {
        {"far apart", {2, 3}, {7, 10}},
        {"opposite corners", {1, 1}, {8, 12}},
        {"the later one to the left", {3, 9}, {6, 2}},
        // Alone on the board, neighbours are not a blind spot: the detour round them is open.
        {"side by side in a row", {4, 5}, {4, 6}},
        {"side by side in a column", {5, 9}, {6, 9}},
    };
    for (const TwoTiles& c : cases) {
        SCOPED_TRACE(c.what);
        BoardScene s;
        s.Lay(Sparse({{c.b, 'q'}, {c.a, 'q'}}));
        EXPECT_TRUE(s.rules.CheckIsAvailable());
        EXPECT_EQ(s.rules.HINT_POS0, c.a);
        EXPECT_EQ(s.rules.HINT_POS1, c.b);
    }
}

TEST(DeadBoard, AnEmptyBoardCountsAsPlayableWithoutAPair) {
    BoardScene s;
    s.Lay(test::Empty(10, 14));
    EXPECT_TRUE(s.rules.CheckIsAvailable());
    EXPECT_EQ(s.rules.tcount, 0);
    EXPECT_FALSE(s.rules.HINT_POS0);
    s.rules.Find();  // shows nothing
    EXPECT_FALSE(s.rules.found0);
    EXPECT_EQ(s.Played("choice"), 0);
}

TEST(DeadBoard, NeighboursWithEveryDetourWalledCountAsDeadAlthoughThePlayerCouldRemoveThem) {
    BoardScene s;
    s.Lay(kWalledNeighbours);
    EXPECT_FALSE(s.rules.CheckIsAvailable());
    EXPECT_FALSE(s.rules.HINT_POS0);
    EXPECT_EQ(s.rules.tcount, 12);
    // The player's own pair test meets the first tile directly.
    s.rules.pos1 = Vec2(4, 5);
    EXPECT_TRUE(s.rules.CheckpairOnly(Vec2(4, 5), Vec2(4, 6)));
}

TEST(DeadBoard, ARemovalThatLeavesADeadBoardReshufflesItInItsSecondStep) {
    BoardScene s;
    Picture p = kWalledNeighbours;
    p[7][2] = p[7][10] = 'y';
    s.Lay(p);
    const std::multiset<int> kindsLeft = [&] {
        std::multiset<int> k = LiveKinds(s);
        k.erase(k.find('y' - 'a'));
        k.erase(k.find('y' - 'a'));
        return k;
    }();
    s.driver.Step();
    const int before = s.rules.reshuffleCount;
    s.Tap(7, 2);
    s.Tap(7, 10);
    s.driver.Step(kBoomFrames - 1);
    EXPECT_EQ(s.rules.reshuffleCount, before);
    EXPECT_EQ(s.Show(), kWalledNeighbours);
    s.driver.Step();
    EXPECT_GT(s.rules.reshuffleCount, before);
    // Silently: no shuffle sound.
    EXPECT_EQ(s.Played("renew"), 0);
    ASSERT_TRUE(s.rules.HINT_POS0);
    EXPECT_EQ(s.TileAt(*s.rules.HINT_POS0).index, 'z' - 'a');
    EXPECT_EQ(s.TileAt(*s.rules.HINT_POS1).index, 'z' - 'a');
    EXPECT_EQ(LiveKinds(s), kindsLeft);
}

TEST(DeadBoard, ATileChosenWhileARemovalReshufflesIsLetGoAndTheNextTapChoosesAfresh) {
    BoardScene s;
    Picture p = kWalledNeighbours;
    p[7][2] = p[7][10] = 'y';
    s.Lay(p);
    s.driver.Step();
    s.Tap(7, 2);
    s.Tap(7, 10);
    // The player goes on at once and chooses a tile before the removal's second step.
    s.driver.Step(2);
    s.Tap(3, 4);
    ASSERT_EQ(s.rules.pos1, Vec2(3, 4));
    const int before = s.rules.reshuffleCount;
    s.driver.Step(kBoomFrames);
    ASSERT_GT(s.rules.reshuffleCount, before);
    s.Settle();
    // The shuffle set every tile down at its new cell: nothing is chosen any more ...
    EXPECT_FALSE(s.rules.pos1);
    for (int r = 1; r < s.rules.row - 1; ++r) {
        for (int c = 1; c < s.rules.col - 1; ++c) {
            if (!s.rules.map(r, c)) continue;
            EXPECT_NE(s.TileAt(r, c).State, Boxlet::state::selecting) << r << "," << c;
        }
    }
    // ... so the next tap chooses its tile, rather than failing as a second one.
    s.ClearSounds();
    s.Tap(5, 7);
    EXPECT_EQ(s.rules.pos1, Vec2(5, 7));
    EXPECT_EQ(s.Played("false"), 0);
    EXPECT_EQ(s.Played("choice"), 1);
}

TEST(DeadBoard, AShuffleDealsTheLiveTilesAnewOntoTheCellsTheyOccupied) {
    BoardScene s(10, 14, 30);
    // Remove a scattering of tiles first.
    Picture p = s.Show();
    for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= 12; ++c) {
            if ((r * 5 + c * 3) % 4 == 0) p[r][c] = '.';
        }
    }
    s.Lay(p);
    std::map<std::pair<int, int>, Boxlet*> removed;
    for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= 12; ++c) {
            if (!s.rules.map(r, c)) removed[{r, c}] = &s.TileAt(r, c);
        }
    }
    const std::multiset<int> kinds = LiveKinds(s);
    const Grid<Boxlet*> tilesBefore = s.builder.listScipt;
    s.Tap(3, 4);
    s.driver.Step(3);
    s.ClearSounds();

    s.rules.ReNew();
    EXPECT_EQ(s.Sounds(), std::vector<std::string>{"renew"});
    EXPECT_FALSE(s.rules.pos1);
    EXPECT_FALSE(s.rules.pos2);
    int moved = 0;
    for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= 12; ++c) {
            SCOPED_TRACE(testing::Message() << r << "," << c);
            const auto it = removed.find({r, c});
            EXPECT_EQ(static_cast<bool>(s.rules.map(r, c)), it == removed.end());
            if (it != removed.end()) {
                EXPECT_EQ(&s.TileAt(r, c), it->second);  // removed tiles stay where they were
                continue;
            }
            Boxlet& tile = s.TileAt(r, c);
            EXPECT_FALSE(tile.isDie());
            EXPECT_EQ(tile.State, Boxlet::state::free);
            EXPECT_EQ(tile.GetValue(), Vec2(r, c));
            EXPECT_EQ(tile.node()->localPosition(), s.rules.POS(r, c));
            EXPECT_EQ(tile.node(), s.builder.listBoxlet(r, c));
            moved += &tile != tilesBefore(r, c);
        }
    }
    EXPECT_EQ(LiveKinds(s), kinds);
    EXPECT_GT(moved, 30);  // a permutation, in the builder's own grid
    EXPECT_TRUE(s.rules.HINT_POS0);
}

// --- Reshuffling always ends ----------------------------------------------------------

// Removes one random pair that the player could remove, through taps; false when the
// board holds none.
bool PlayRandomPair(BoardScene& s, std::mt19937& rng) {
    std::vector<Vec2> live;
    for (int r = 1; r < s.rules.row - 1; ++r) {
        for (int c = 1; c < s.rules.col - 1; ++c) {
            if (s.rules.map(r, c)) live.emplace_back(r, c);
        }
    }
    std::shuffle(live.begin(), live.end(), rng);
    for (const Vec2& a : live) {
        for (const Vec2& b : live) {
            if (a == b || s.TileAt(a).index != s.TileAt(b).index) continue;
            s.rules.pos1 = a;
            const bool connects = s.rules.CheckpairOnly(a, b).has_value();
            s.rules.pos1.reset();
            if (!connects) continue;
            s.Tap(a);
            s.Tap(b);
            return true;
        }
    }
    return false;
}

TEST(DeadBoard, RandomGamesOfEveryBoardTypeNeverLeaveALiveBoardWithoutAPair) {
    int removals = 0;
    int deadBoards = 0;
    int mostShuffles = 0;
    int deadDeals = 0;
    for (const int level : {1, 2, 3, 4, 5, 6, 7, 29, 30, 31, 32, 33, 34, 35}) {
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed);
            BoardScene s(10, 14, level, seed * 977 + static_cast<uint64_t>(level));
            std::mt19937 rng(static_cast<unsigned>(seed * 131 + static_cast<uint64_t>(level)));
            s.driver.Step();
            // Each turn removes a pair or, on a dead deal, asks for a hint: a game takes no
            // more turns than its pairs plus the hints and shuffles a level allows. A fault
            // in the removal or the shuffle fails here instead of playing on forever.
            const int mostTurns = s.rules.winValue + 2 * InGameScript::kUsesPerLevel;
            for (int turn = 0; !s.rules.isGameOver; ++turn) {
                ASSERT_LT(turn, mostTurns)
                    << "the level is not over after " << turn << " turns, " << s.rules.number
                    << " of " << s.rules.winValue << " pairs removed";
                const int before = s.rules.reshuffleCount;
                if (!PlayRandomPair(s, rng)) {
                    // Only a fresh deal can be dead: nothing tests it before the first
                    // removal. The hint button reshuffles it.
                    ASSERT_EQ(s.rules.number, 0) << "no removable pair left mid-level";
                    ++deadDeals;
                    s.rules.Find();
                    ASSERT_TRUE(s.rules.HINT_POS0);
                    continue;
                }
                s.driver.Step(kBoomFrames);
                ++removals;
                const int shuffles = s.rules.reshuffleCount - before;
                deadBoards += shuffles > 0;
                mostShuffles = std::max(mostShuffles, shuffles);
                ASSERT_TRUE(s.rules.tcount == 0 || s.rules.HINT_POS0) << "left dead";
                ASSERT_LT(shuffles, GamePlaying::kMaxReshuffles);
            }
            EXPECT_EQ(s.rules.number, s.rules.winValue);
        }
    }
    RecordProperty("removals", removals);
    RecordProperty("dead_boards", deadBoards);
    RecordProperty("most_shuffles_for_one_dead_board", mostShuffles);
    RecordProperty("dead_deals", deadDeals);
    EXPECT_GT(deadBoards, 0);  // the games did reach dead boards and came back from them
}

TEST(DeadBoard, OccupiedCellsThatNoShuffleCanConnectAreLeftAsTheyAreInsteadOfReshuffledForever) {
    // A board far wider than the search's walks reach: the last pair, one at each end,
    // can never be connected, whichever of the two sits where.
    BoardScene s(4, 60);
    s.Lay(Sparse({{{1, 1}, 'a'}, {{2, 58}, 'a'}}, 4, 60));
    const int before = s.rules.reshuffleCount;
    s.rules.CheckImposible();
    EXPECT_EQ(s.rules.reshuffleCount, before);
    EXPECT_FALSE(s.rules.HINT_POS0);
    EXPECT_EQ(s.rules.tcount, 2);
    EXPECT_TRUE(s.rules.map(1, 1));
    EXPECT_TRUE(s.rules.map(2, 58));
    // The hint shows nothing; the player's shuffle deals once and stops.
    s.rules.Find();
    EXPECT_FALSE(s.rules.found0);
    s.rules.ReNew();
    EXPECT_EQ(s.rules.reshuffleCount, before + 1);
}

TEST(DeadBoard, ABoardNoShuffleCouldPairIsGivenUpAfterTheReshuffleLimit) {
    // Kinds that never repeat cannot arise in play; they stand for any board whose
    // connectable cells no deal fills with a pair.
    BoardScene s;
    s.Lay(Sparse({{{2, 2}, 'a'}, {{2, 6}, 'b'}, {{5, 5}, 'c'}, {{7, 9}, 'd'}}));
    const int before = s.rules.reshuffleCount;
    s.rules.CheckImposible();
    EXPECT_EQ(s.rules.reshuffleCount - before, GamePlaying::kMaxReshuffles);
    EXPECT_FALSE(s.rules.HINT_POS0);
}

}  // namespace
}  // namespace game
