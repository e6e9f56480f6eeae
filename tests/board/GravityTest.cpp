// The seven board types: which line slides where, which tiles glide how far, what a
// removed tile keeps, and that a refused pair moves nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <glm/gtx/io.hpp>

#include "tests/board/BoardScene.h"

namespace game {
namespace {

using test::BoardScene;

struct LevelType {
    int level;
    int type;
};

TEST(Gravity, TheBoardTypeRepeatsEverySevenLevels) {
    const LevelType cases[] = {{1, 1}, {8, 1},  {15, 1}, {2, 2},  {6, 6},
                               {7, 7}, {14, 7}, {21, 7}, {29, 1}, {200, 4}};
    TypeAction rules;
    for (const LevelType& c : cases) {
        rules.SetTypePlay(c.level);
        EXPECT_EQ(rules.checkType, c.type) << "level " << c.level;
    }
}

// One line of a board before and after a removal. Each character is one tile of the
// line, named so it can be followed: an upper-case letter a live tile, 'x' and 'y' the
// pair the player removes (x tapped first), a digit a tile removed earlier. The rest of
// the board is empty.
struct SlideCase {
    const char* what;
    int type;
    int rows, cols;  // ring included
    std::string before;
    std::string after;
};

const SlideCase kSlides[] = {
    {"type 2 gathers a row at column 1", 2, 10, 8, "AxBCyD", "ABCDxy"},
    {"type 3 gathers a row at the last column", 3, 10, 8, "AxBCyD", "xyABCD"},
    {"type 7 opens a row in the middle", 7, 10, 8, "AxBCyD", "ABxyCD"},
    {"type 2 keeps the removed tiles in their order", 2, 10, 8, "A1xBy2", "AB1xy2"},
    {"type 4 gathers a column at row 1", 4, 8, 4, "AxBCyD", "ABCDxy"},
    {"type 5 gathers a column at the last row", 5, 8, 4, "AxBCyD", "xyABCD"},
    {"type 6 opens a column in the middle", 6, 8, 4, "AxBCyD", "ABxyCD"},
    // Nine inner rows: rows 1 ... 4 are the first half, 5 ... 9 the second, one longer.
    {"type 6 on an odd column", 6, 11, 4, "AxBCDyEFG", "ABCxyDEFG"},
    {"type 6 never lets a first-half tile cross the middle", 6, 11, 4, "ABCDx1yEF", "ABCDx1yEF"},
    {"type 7 on an odd row", 7, 4, 11, "AxBC1yDEF", "ABCx1yDEF"},
};

TEST(Gravity, EachTypeSlidesTheLineOfTheRemovedPairAsItsTableSays) {
    for (const SlideCase& c : kSlides) {
        SCOPED_TRACE(c.what);
        BoardScene s(c.rows, c.cols, c.type);
        ASSERT_EQ(s.rules.checkType, c.type);
        const bool alongRow = c.type == 2 || c.type == 3 || c.type == 7;
        const int m = static_cast<int>(c.before.size());
        ASSERT_EQ(m, alongRow ? c.cols - 2 : c.rows - 2);
        auto cellOf = [&](int k) { return alongRow ? Vec2(1, k + 1) : Vec2(k + 1, 1); };

        test::Picture p = test::Empty(c.rows, c.cols);
        std::map<char, Boxlet*> named;
        Vec2 x, y;
        for (int k = 0; k < m; ++k) {
            const char ch = c.before[static_cast<std::size_t>(k)];
            const Vec2 v = cellOf(k);
            named[ch] = &s.TileAt(v);
            if (ch == 'x') x = v;
            if (ch == 'y') y = v;
            // Live tiles of kinds of their own; the pair shares one.
            p[v.R][v.C] = ch >= '0' && ch <= '9'   ? '.'
                          : ch == 'x' || ch == 'y' ? 'z'
                                                   : ch - 'A' + 'a';
        }
        s.Lay(p);
        std::map<char, Vec2> from;
        for (const auto& [ch, tile] : named) from[ch] = tile->GetValue();

        s.Tap(x);
        s.Tap(y);
        ASSERT_TRUE(named['x']->isDie()) << "pair refused";

        std::string after;
        for (int k = 0; k < m; ++k) {
            const Vec2 v = cellOf(k);
            Boxlet* tile = (*s.rules.listScipt)[v];
            char name = '?';
            for (const auto& [ch, t] : named) {
                if (t == tile) name = ch;
            }
            after += name;
            EXPECT_EQ((*s.rules.listBoxlet)[v], tile->node()) << "cell " << v.Print();
            const bool live = name >= 'A' && name <= 'Z';
            EXPECT_EQ(static_cast<bool>(s.rules.map[v]), live) << "cell " << v.Print();
            if (live) {
                EXPECT_EQ(tile->GetValue(), v);
                // Exactly one glide, also for a tile that stays (distance 0).
                ASSERT_EQ(tile->listTarget.size(), 1u) << name;
                EXPECT_EQ(tile->listTarget[0].to, s.rules.POS[v]) << name;
                const int distance =
                    alongRow ? std::abs(from[name].C - v.C) : std::abs(from[name].R - v.R);
                EXPECT_FLOAT_EQ(tile->listTarget[0].durationMove,
                                static_cast<float>(distance) / tile->speedMove)
                    << name;
            } else {
                // A removed tile fills a gap without moving or learning its new cell.
                EXPECT_EQ(tile->GetValue(), from[name]) << name;
                EXPECT_TRUE(tile->listTarget.empty()) << name;
            }
        }
        EXPECT_EQ(after, c.after);
    }
}

TEST(Gravity, AStayingTileStillGlidesOntoItsCell) {
    BoardScene s(10, 8, 2);
    s.Lay({"........", ".azbz...", "........", "........", "........", "........", "........",
           "........", "........", "........"});
    Boxlet& a = s.TileAt(1, 1);
    a.node()->SetLocalPosition(s.rules.POS(1, 1) + glm::vec3(0.2f, 0.f, 0.3f));
    s.Tap(1, 2);
    s.Tap(1, 4);
    ASSERT_EQ(a.listTarget.size(), 1u);
    EXPECT_FLOAT_EQ(a.listTarget[0].durationMove, 0.f);
    s.driver.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(a.node()->localPosition().x, s.rules.POS(1, 1).x);
    EXPECT_FLOAT_EQ(a.node()->localPosition().z, s.rules.POS(1, 1).z);
}

TEST(Gravity, PairsInTwoLinesSlideEachLineOnItsOwn) {
    BoardScene s(10, 8, 2);
    s.Lay({"........",  //
           ".ab.....",  //
           ".czde...",  // z at (2,2)
           "........",  //
           "........",  //
           "..f.gz..",  // z at (5,5)
           "........",  //
           "........",  //
           "........",  //
           "........"});
    s.Tap(2, 2);
    s.Tap(5, 5);
    EXPECT_EQ(s.Show(), (test::Picture{"........",  //
                                       ".ab.....",  //
                                       ".cde....",  //
                                       "........",  //
                                       "........",  //
                                       ".fg.....",  //
                                       "........",  //
                                       "........",  //
                                       "........",  //
                                       "........"}));
    // Row 1 holds no removed tile: nothing in it glides.
    EXPECT_TRUE(s.TileAt(1, 1).listTarget.empty());
    EXPECT_TRUE(s.TileAt(1, 2).listTarget.empty());
}

TEST(Gravity, TypeOneMovesNoTileAndEmptiesOnlyThePairsCells) {
    BoardScene s(10, 14, 1);
    s.TileAt(1, 2).index = s.TileAt(1, 6).index = 30;
    const test::Picture before = s.Show();
    s.Tap(1, 2);
    s.Tap(1, 6);
    test::Picture expected = before;
    expected[1][2] = expected[1][6] = '.';
    EXPECT_EQ(s.Show(), expected);
    for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= 12; ++c) {
            EXPECT_TRUE(s.TileAt(r, c).listTarget.empty()) << r << "," << c;
            EXPECT_EQ(s.TileAt(r, c).GetValue(), Vec2(r, c));
        }
    }
}

// Everything a refusal must leave as it was.
struct Snapshot {
    std::vector<engine::Node*> nodes;
    std::vector<Boxlet*> tiles;
    std::vector<bool> map;
    std::vector<Vec2> cells;
    std::size_t glides = 0;

    explicit Snapshot(BoardScene& s) {
        for (int r = 0; r < s.rules.row; ++r) {
            for (int c = 0; c < s.rules.col; ++c) {
                nodes.push_back((*s.rules.listBoxlet)(r, c));
                tiles.push_back((*s.rules.listScipt)(r, c));
                map.push_back(s.rules.map(r, c));
                if (Boxlet* t = (*s.rules.listScipt)(r, c)) {
                    cells.push_back(t->GetValue());
                    glides += t->listTarget.size();
                }
            }
        }
    }
    bool operator==(const Snapshot&) const = default;
};

TEST(Gravity, ARefusedPairLeavesEveryArrayAsItWasOnEveryType) {
    for (int type = 1; type <= 7; ++type) {
        for (const bool sameKind : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "type " << type << (sameKind ? ", no path" : ", other kinds"));
            BoardScene s(10, 14, type);
            // A full board: (1,2) and (1,6) connect through the ring, (4,4) and (6,8) do not.
            const Vec2 a = sameKind ? Vec2(4, 4) : Vec2(1, 2);
            const Vec2 b = sameKind ? Vec2(6, 8) : Vec2(1, 6);
            s.TileAt(a).index = 30;
            s.TileAt(b).index = sameKind ? 30 : 31;
            const Snapshot before(s);
            s.Tap(a);
            s.Tap(b);
            EXPECT_EQ(Snapshot(s), before);
            EXPECT_EQ(s.Played("false"), 1);
            EXPECT_FALSE(s.rules.pos1);
        }
    }
}

TEST(Gravity, AnUnknownBoardTypeDoesNothingAtAll) {
    for (const int type : {0, 8, -1}) {
        SCOPED_TRACE(type);
        BoardScene s;
        s.rules.checkType = type;
        s.TileAt(1, 2).index = s.TileAt(1, 6).index = 30;
        const Snapshot before(s);
        s.Tap(1, 2);
        s.ClearSounds();
        s.Tap(1, 6);
        EXPECT_EQ(Snapshot(s), before);
        EXPECT_TRUE(s.Sounds().empty());
        EXPECT_FALSE(s.TileAt(1, 2).isMoveDown);  // not even sent back down
        EXPECT_FALSE(s.rules.pos1);
    }
}

TEST(Gravity, TheSlideIsFinalBeforeTheGlidesEnd) {
    BoardScene s(10, 8, 4);
    s.Lay({"........", "..a.....", "..z.....", "..b.....", "..z.....", "..c.....", "........",
           "........", "........", "........"});
    s.Tap(2, 2);
    s.Tap(4, 2);
    // The next tap already sees the closed-up column while its tiles are still gliding.
    EXPECT_EQ(s.TileAt(2, 2).index, 1);
    EXPECT_EQ(s.TileAt(3, 2).index, 2);
    EXPECT_TRUE(s.TileAt(3, 2).isMoving);
    EXPECT_FALSE(s.rules.map(4, 2));
    EXPECT_FALSE(s.rules.map(5, 2));
}

}  // namespace
}  // namespace game
