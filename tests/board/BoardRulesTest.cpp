// The board rules in a real scene: board set-up, taps and selection, the pair removal and
// its timing, the hint's lifetime, the connecting line, the win, and the automatic mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtx/io.hpp>

#include "tests/board/BoardScene.h"

namespace game {
namespace {

using test::BoardScene;
using test::Picture;

// 0.2 s of 1/60 s frames: the removal's second step runs in the twelfth frame.
constexpr int kBoomFrames = 12;

// A default board (10 x 14, ring included) with only the given tiles alive.
Picture Sparse(const std::vector<std::pair<Vec2, char>>& tiles, int rows = 10, int cols = 14) {
    // Starts from an all-empty picture, so cells not listed stay empty. If a cell is listed twice,
    // the later kind wins.
    Picture p = test::Empty(rows, cols);
    for (const auto& [v, kind] : tiles) p[v.R][v.C] = kind;
    return p;
}

float Height(const Boxlet& tile) {
    return tile.node()->position().y;
}

TEST(BoardRules, PreLoadAndResetSizeTheBoardFromTheBuilderAndShareItsGrids) {
    {
        BoardScene s(10, 8);
        EXPECT_EQ(s.rules.row, 10);
        EXPECT_EQ(s.rules.col, 8);
        // The ring leaves 8 x 6 = 48 tiles, which is 24 pairs. The centres are half the inner
        // counts: 8 / 2 = 4 and 6 / 2 = 3.
        EXPECT_EQ(s.rules.winValue, 24);
        EXPECT_EQ(s.rules.centerRow, 4);
        EXPECT_EQ(s.rules.centerCol, 3);
        // The line limits lie 0.3 inside the outermost cell centres: 4.5 - 0.3 = 4.2 by row and
        // 3.5 - 0.3 = 3.2 by column.
        EXPECT_FLOAT_EQ(s.rules.maxR, 4.2f);
        EXPECT_FLOAT_EQ(s.rules.maxC, 3.2f);
        // Cells are one unit apart and centred on the origin, with rows along x and columns along
        // z. Ten rows therefore run from -4.5 to 4.5 and eight columns from -3.5 to 3.5.
        EXPECT_EQ(s.rules.POS(0, 0), glm::vec3(-4.5f, -0.1f, -3.5f));
        EXPECT_EQ(s.rules.POS(9, 7), glm::vec3(4.5f, -0.1f, 3.5f));
        EXPECT_EQ(s.rules.typeAction, &s.rules);
        // The builder's own grids, not copies: a permutation by either is seen by both.
        EXPECT_EQ(s.rules.listBoxlet, &s.builder.listBoxlet);
        EXPECT_EQ(s.rules.listScipt, &s.builder.listScipt);
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 8; ++c) {
                // Live cells are the inner ones; the ring must start empty because connections may
                // run through it.
                const bool inner = r >= 1 && r <= 8 && c >= 1 && c <= 6;
                EXPECT_EQ(static_cast<bool>(s.rules.map(r, c)), inner) << r << "," << c;
            }
        }
    }
    // Inner rows 9: the first half of a column is rows 1 ... 4 (one scene at a time).
    BoardScene odd(11, 4);
    EXPECT_EQ(odd.rules.centerRow, 4);
    // The four columns include the ring, so two inner columns remain and half of them is 1.
    EXPECT_EQ(odd.rules.centerCol, 1);
}

TEST(BoardRules, ATapRaisesTheTileWithTheChoiceSoundAndASecondTapLowersItSilently) {
    BoardScene s;
    s.driver.Step();
    Boxlet& tile = s.TileAt(3, 4);
    s.Tap(3, 4);
    EXPECT_EQ(s.rules.pos1, Vec2(3, 4));
    EXPECT_EQ(s.Sounds(), std::vector<std::string>{"choice"});
    s.Settle();
    EXPECT_FLOAT_EQ(Height(tile), tile.toUp);
    EXPECT_EQ(tile.State, Boxlet::state::selecting);

    // Drops the first tap's sound so that the silence of the second can be checked on its own.
    s.ClearSounds();
    s.Tap(3, 4);
    // pos1 reads as false while no tile is selected.
    EXPECT_FALSE(s.rules.pos1);
    s.Settle();
    EXPECT_TRUE(s.Sounds().empty());
    EXPECT_FLOAT_EQ(Height(tile), tile.toDown);
    EXPECT_EQ(tile.State, Boxlet::state::free);
}

TEST(BoardRules, ASecondTileOfAnotherKindIsRefusedAndNeverRaised) {
    BoardScene s;
    // The cells between the two tiles are empty, so the way is clear and the refusal can only come
    // from the differing kinds.
    s.Lay(Sparse({{{3, 3}, 'a'}, {{3, 6}, 'b'}}));
    s.driver.Step();
    Boxlet& first = s.TileAt(3, 3);
    Boxlet& second = s.TileAt(3, 6);
    s.Tap(3, 3);
    s.driver.Step(3);
    s.Tap(3, 6);
    EXPECT_EQ(s.Sounds(), (std::vector<std::string>{"choice", "false"}));
    EXPECT_FALSE(s.rules.pos1);
    EXPECT_FALSE(s.rules.pos2);
    // A refusal must leave both tiles alive on the map, with neither end of the pair remembered.
    EXPECT_TRUE(s.rules.map(3, 3));
    EXPECT_TRUE(s.rules.map(3, 6));
    // Looks at every frame of a full second, because a short rise and fall would be missed by a
    // check at the end alone.
    for (int f = 0; f < 60; ++f) {
        EXPECT_LE(Height(second), second.toDown + 1e-6f) << "frame " << f;
        s.driver.Step();
    }
    EXPECT_EQ(second.State, Boxlet::state::free);
    EXPECT_FLOAT_EQ(Height(first), first.toDown);
    // Nothing is selected: the next tap selects afresh.
    s.Tap(3, 6);
    EXPECT_EQ(s.rules.pos1, Vec2(3, 6));
}

TEST(BoardRules, TapsWhilePausedOrAfterTheLevelEndedChangeNothingNotEvenTheSnap) {
    for (const bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "game over");
        BoardScene s;
        // With (2, 2) selected, the two taps below reach different branches: (5, 5) would be
        // tested as the second tile, and (2, 2) would be deselected.
        s.Tap(2, 2);  // a tile already selected: the next tap would test a pair
        s.Settle();
        s.ClearSounds();
        (paused ? s.rules.isPause : s.rules.isGameOver) = true;
        engine::Node& n = s.NodeAt(5, 5);
        // Moves the tile off its cell in x and z, so that even the snap done by an ordinary tap
        // would show.
        const glm::vec3 off = s.rules.POS(5, 5) + glm::vec3(0.3f, 0.f, -0.2f);
        n.SetLocalPosition(off);
        const auto mapBefore = s.Show();
        s.Tap(5, 5);
        s.Tap(2, 2);
        s.Settle();
        // The comparison is exact: the tile must keep the very offset it was given.
        EXPECT_EQ(n.localPosition(), off);
        EXPECT_EQ(s.rules.pos1, Vec2(2, 2));
        EXPECT_EQ(s.Show(), mapBefore);
        EXPECT_TRUE(s.Sounds().empty());
        EXPECT_EQ(s.TileAt(5, 5).State, Boxlet::state::free);
    }
}

TEST(BoardRules, ATapSnapsTheTileOntoItsCellInXAndZButKeepsItsHeight) {
    BoardScene s;
    engine::Node& n = s.NodeAt(4, 7);
    n.SetLocalPosition(s.rules.POS(4, 7) + glm::vec3(0.4f, 0.25f, -0.3f));
    s.Tap(4, 7);
    // The offsets of 0.4 in x and -0.3 in z must be gone, while the 0.25 in y is still there in
    // the check below.
    EXPECT_FLOAT_EQ(n.localPosition().x, s.rules.POS(4, 7).x);
    EXPECT_FLOAT_EQ(n.localPosition().z, s.rules.POS(4, 7).z);
    // The tile's rise starts from where it was: the tap itself does not move it up or down.
    EXPECT_NEAR(n.localPosition().y, s.rules.POS(4, 7).y + 0.25f, 1e-5f);
}

TEST(BoardRules, AnAcceptedPairEmptiesBothCellsAtOnceAndAnotherPairCanFollowWithinTheDelay) {
    BoardScene s;  // level 1: no slides
    s.Lay(Sparse({{{2, 2}, 'a'}, {{2, 5}, 'a'}, {{5, 5}, 'b'}, {{5, 8}, 'b'}}));
    s.driver.Step();
    s.Tap(2, 2);
    s.Tap(2, 5);
    // The map is cleared by the second tap itself, not by the delayed step. That is what lets the
    // next pair be tested against the emptied cells.
    EXPECT_FALSE(s.rules.map(2, 2));
    EXPECT_FALSE(s.rules.map(2, 5));
    EXPECT_TRUE(s.TileAt(2, 2).isDie());
    EXPECT_TRUE(s.TileAt(2, 5).isDie());
    EXPECT_TRUE(s.TileAt(2, 5).isMoveUp);  // the second tile rises too
    EXPECT_EQ(s.Sounds(), (std::vector<std::string>{"choice", "choice"}));
    EXPECT_FALSE(s.rules.pos1);
    // The pair is not counted yet: number rises in the delayed step, together with the "true"
    // sound.
    EXPECT_EQ(s.rules.number, 0);

    // Three of the twelve frames have passed, so the first removal is still waiting when the
    // second one starts.
    s.driver.Step(3);
    s.Tap(5, 5);
    s.Tap(5, 8);
    EXPECT_FALSE(s.rules.map(5, 5));
    EXPECT_FALSE(s.rules.map(5, 8));
    // Twelve more frames put the first pair at fifteen and the second at twelve, so both waits are
    // over. Each has to be counted once, which shows that the second removal did not replace the
    // first.
    s.driver.Step(kBoomFrames);
    EXPECT_EQ(s.rules.number, 2);
    EXPECT_EQ(s.Played("true"), 2);
}

TEST(BoardRules, TheRemovalHidesTheNodesItRememberedAFifthOfASecondLaterAfterTheSlide) {
    BoardScene s(10, 14, 2);  // type 2: the row closes up towards column 1
    ASSERT_EQ(s.rules.checkType, 2);
    // The tiles c and d block the direct way between the two z, so the pair connects around them
    // through an empty neighbouring row. After the removal c, d and e close up into columns 2, 3
    // and 4.
    s.Lay(Sparse({{{4, 1}, 'b'},
                  {{4, 2}, 'z'},
                  {{4, 3}, 'c'},
                  {{4, 4}, 'd'},
                  {{4, 5}, 'z'},
                  {{4, 6}, 'e'}}));
    s.driver.Step();
    // The nodes are taken before the taps, because after the slide a lookup by cell finds a
    // different tile.
    engine::Node& x = s.NodeAt(4, 2);
    engine::Node& y = s.NodeAt(4, 5);
    engine::Node& slidIn = s.NodeAt(4, 3);
    s.Tap(4, 2);
    s.Tap(4, 5);
    ASSERT_EQ(s.rules.listBoxlet->operator()(4, 2), &slidIn);  // the slide moved it there

    // Eleven frames are one short of the delay, so both nodes must still be visible and nothing
    // counted.
    s.driver.Step(kBoomFrames - 1);
    EXPECT_TRUE(x.activeSelf());
    EXPECT_TRUE(y.activeSelf());
    EXPECT_EQ(s.Played("true"), 0);
    EXPECT_EQ(s.rules.number, 0);

    s.driver.Step();
    EXPECT_FALSE(x.activeSelf());
    EXPECT_FALSE(y.activeSelf());
    // This tile now stands in a cell that was tapped. It stays visible only if the removal hides
    // the nodes it remembered and not whatever its cells hold now.
    EXPECT_TRUE(slidIn.activeSelf());
    EXPECT_EQ(s.Played("true"), 1);
    EXPECT_EQ(s.rules.number, 1);
    // One burst at each removed tile, where the tile was hidden.
    const glm::vec3 xWorld = x.position();
    int bursts = 0;
    bool atX = false;
    for (std::size_t i = 0; i < s.scene.root().childCount(); ++i) {
        engine::Node& n = s.scene.root().child(i);
        // Inactive bursts are passed over, so the count covers those showing now.
        if (!n.GetComponent<OrangeMest>() || !n.activeSelf()) continue;
        ++bursts;
        // Compares each axis within 1e-4, and one burst at the place of x is enough.
        atX = atX || glm::all(glm::equal(n.position(), xWorld, 1e-4f));
    }
    EXPECT_EQ(bursts, 2);
    EXPECT_TRUE(atX);
}

TEST(BoardRules, ThePauseHoldsTheRemovalsSecondStep) {
    BoardScene s;
    s.Lay(Sparse({{{2, 2}, 'a'}, {{2, 5}, 'a'}}));
    s.driver.Step();
    s.Tap(2, 2);
    s.Tap(2, 5);
    s.driver.Step(3);
    engine::Time::SetTimeScale(0.f);
    // Two seconds' worth of frames at time scale zero, ten times the delay, must not bring the
    // removal any closer.
    s.driver.Step(120);
    EXPECT_TRUE(s.NodeAt(2, 2).activeSelf());
    EXPECT_EQ(s.rules.number, 0);
    engine::Time::SetTimeScale(1.f);
    // Three frames ran before the pause, so nine are left. A wait that started over after the
    // pause would need twelve and fail here.
    s.driver.Step(kBoomFrames - 3);
    EXPECT_FALSE(s.NodeAt(2, 2).activeSelf());
    EXPECT_EQ(s.rules.number, 1);
}

TEST(BoardRules, AResetDropsARemovalStillWaitingForItsSecondStep) {
    BoardScene s;
    s.Lay(Sparse({{{2, 2}, 'a'}, {{2, 5}, 'a'}}));
    s.driver.Step();
    s.Tap(2, 2);
    s.Tap(2, 5);
    s.driver.Step(3);
    // Restarting the level from the pause screen while the pair waits to burst.
    s.StartLevel(1);
    // Twice the delay, so a removal that survived the reset would certainly have fired by now.
    s.driver.Step(kBoomFrames * 2);
    EXPECT_EQ(s.rules.number, 0);
    EXPECT_EQ(s.Played("true"), 0);
    for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= 12; ++c) {
            // A leftover removal could hide any reused node, so all 8 x 12 tiles are checked, both
            // for visibility and on the map.
            ASSERT_TRUE(s.NodeAt(r, c).activeSelf()) << r << "," << c;
            ASSERT_TRUE(s.rules.map(r, c));
        }
    }
}

// --- Hint lifetime ---------------------------------------------------------------------

struct BoardRulesHint : ::testing::Test {
    // A member, so the scene is fully built before the constructor lays the tiles, and each test
    // gets its own.
    BoardScene s;
    BoardRulesHint() {
        // The first connectable pair in row-major order is a at (2,2) and (2,6).
        s.Lay(Sparse({{{2, 2}, 'a'}, {{2, 6}, 'a'}, {{6, 3}, 'b'}, {{6, 9}, 'b'}}));
        s.driver.Step();
    }
};

TEST_F(BoardRulesHint, AHintRaisesThePairHigherThanATapWithTheFindAndTwoChoiceSounds) {
    s.rules.Find();
    // The order matters as well as the count: one "find" for the hint, then a "choice" for each
    // raised tile.
    EXPECT_EQ(s.Sounds(), (std::vector<std::string>{"find", "choice", "choice"}));
    EXPECT_EQ(s.rules.found0, Vec2(2, 2));
    EXPECT_EQ(s.rules.found1, Vec2(2, 6));
    s.Settle();
    EXPECT_FLOAT_EQ(Height(s.TileAt(2, 2)), s.TileAt(2, 2).toUpFind);
    EXPECT_FLOAT_EQ(Height(s.TileAt(2, 6)), s.TileAt(2, 6).toUpFind);
}

TEST_F(BoardRulesHint, AskingForAHintLowersAndForgetsTheSelectedTile) {
    // The selected tile belongs to the b pair, not to the hinted one, so lowering it cannot be
    // mistaken for something the hint does to its own tiles.
    s.Tap(6, 3);
    s.Settle();
    s.rules.Find();
    EXPECT_FALSE(s.rules.pos1);
    s.Settle();
    EXPECT_FLOAT_EQ(Height(s.TileAt(6, 3)), s.TileAt(6, 3).toDown);
    EXPECT_EQ(s.TileAt(6, 3).State, Boxlet::state::free);
}

TEST_F(BoardRulesHint, SelectingAHintedTileKeepsTheHintAndTheOtherOneRemovesThePair) {
    s.rules.Find();
    s.Settle();
    s.Tap(2, 6);
    // Selecting one hinted tile must not clear the hint, and the other tile stays at the hint
    // height.
    EXPECT_EQ(s.rules.found0, Vec2(2, 2));
    s.Settle();
    EXPECT_FLOAT_EQ(Height(s.TileAt(2, 2)), s.TileAt(2, 2).toUpFind);
    // The hinted tile is raised but not selected, so this tap counts as the second of the pair and
    // not as a deselection.
    s.Tap(2, 2);
    EXPECT_FALSE(s.rules.map(2, 2));
    EXPECT_FALSE(s.rules.map(2, 6));
}

TEST_F(BoardRulesHint, SelectingAnotherTileLowersBothHintedTiles) {
    s.rules.Find();
    s.Settle();
    // The tap goes to a tile outside the hint, which ends the hint at once; the tiles then need
    // time to come down.
    s.Tap(6, 3);
    EXPECT_FALSE(s.rules.found0);
    EXPECT_FALSE(s.rules.found1);
    s.Settle();
    EXPECT_FLOAT_EQ(Height(s.TileAt(2, 2)), s.TileAt(2, 2).toDown);
    EXPECT_FLOAT_EQ(Height(s.TileAt(2, 6)), s.TileAt(2, 6).toDown);
    // The tapped tile stops at the ordinary selection height, not at the higher one used for
    // hints.
    EXPECT_FLOAT_EQ(Height(s.TileAt(6, 3)), s.TileAt(6, 3).toUp);
}

TEST_F(BoardRulesHint, RemovingTheHintedPairWithoutSlidesLeavesItsCellsNamed) {
    // The expectations below hold for a level without slides, so the test stops here if the level
    // has another type.
    ASSERT_EQ(s.rules.checkType, 1);
    s.rules.Find();
    s.Tap(2, 2);
    s.Tap(2, 6);
    s.driver.Step(kBoomFrames);
    ASSERT_EQ(s.rules.number, 1);
    // The hint still names (2, 2) and (2, 6) although both cells are now empty, so found0 being
    // set does not prove that a live tile is there.
    EXPECT_EQ(s.rules.found0, Vec2(2, 2));
    EXPECT_EQ(s.rules.found1, Vec2(2, 6));
    // The next hint replaces them.
    s.rules.Find();
    // With the a tiles gone, the b pair is the first one that the row-major search can connect.
    EXPECT_EQ(s.rules.found0, Vec2(6, 3));
    EXPECT_EQ(s.rules.found1, Vec2(6, 9));
}

TEST_F(BoardRulesHint, NeitherHintNorShuffleActsOnceTheLevelIsOver) {
    s.rules.isGameOver = true;
    // Kept for comparison, so the test does not depend on how many shuffles the set-up made.
    const int shuffles = s.rules.reshuffleCount;
    s.rules.Find();
    s.rules.ReNew();
    EXPECT_TRUE(s.Sounds().empty());
    EXPECT_FALSE(s.rules.found0);
    EXPECT_EQ(s.rules.reshuffleCount, shuffles);
}

// --- The connecting line ---------------------------------------------------------------

struct LineCase {
    const char* what;
    Vec2 first, second;
    // True keeps every tile of the starting board, which forces the route out into the ring; false
    // lays only the two tiles.
    bool fullBoard;
    std::vector<Vec2> cells;  // the cells whose home positions the line passes, clamped
};

TEST(BoardRules, TheLineRunsFromTheFirstTileThroughTheTurnsToTheSecond) {
    const LineCase cases[] = {
        // Straight: start, meeting cell, meeting cell, end.
        {"straight along a row", {3, 2}, {3, 6}, false, {{3, 2}, {3, 5}, {3, 5}, {3, 6}}},
        // Start, start, start, end: the line shows the one segment.
        {"side by side", {3, 2}, {3, 3}, false, {{3, 2}, {3, 3}}},
        {"one turn: the corner follows the start",
         {2, 2},
         {5, 6},
         false,
         {{2, 2}, {2, 2}, {2, 6}, {5, 6}}},
        {"two turns through ring row 0", {1, 2}, {1, 6}, true, {{1, 2}, {0, 2}, {0, 6}, {1, 6}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        BoardScene s;
        if (!c.fullBoard) s.Lay(Sparse({{c.first, 'a'}, {c.second, 'a'}}));
        // Gives both tiles the same index, so they match whatever kinds the board dealt them.
        s.TileAt(c.first).index = s.TileAt(c.second).index = 30;
        s.Tap(c.first);
        s.Tap(c.second);
        // An accepted pair empties its cells. Without that there is no line from this pair to
        // compare, so the case ends here.
        ASSERT_FALSE(s.rules.map[c.first]) << "pair not accepted";
        std::vector<glm::vec3> expected;
        for (const Vec2& v : c.cells) {
            glm::vec3 p = s.rules.POS[v];
            // The limits for 10 x 14 are 4.5 - 0.3 = 4.2 in x and 6.5 - 0.3 = 6.2 in z. Ring row 0
            // lies at x = -4.5 and is drawn at -4.2; inner cells are unaffected.
            p.x = std::clamp(p.x, -4.2f, 4.2f);
            p.z = std::clamp(p.z, -6.2f, 6.2f);
            expected.push_back(p);
        }
        EXPECT_EQ(s.LinePoints(), expected);
        EXPECT_TRUE(s.lineNode.activeSelf());
    }
}

TEST(BoardRules, ALegThroughTheRingIsDrawnShortOfTheRingCells) {
    BoardScene s;
    // All other tiles stay alive, so the cells between columns 2 and 6 of row 1 are blocked and
    // the connection turns twice through row 0.
    s.TileAt(1, 2).index = s.TileAt(1, 6).index = 30;
    s.Tap(1, 2);
    s.Tap(1, 6);
    const std::vector<glm::vec3> points = s.LinePoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(s.rules.POS(0, 2).x, -4.5f);
    // The two corners are pulled in by 0.3 from the ring's own -4.5.
    EXPECT_FLOAT_EQ(points[1].x, -4.2f);
    EXPECT_FLOAT_EQ(points[2].x, -4.2f);
    EXPECT_FLOAT_EQ(points[0].x, -3.5f);  // the tiles' own cells are inside the limits
}

// --- The win ---------------------------------------------------------------------------

struct WinCase {
    int stored;  // 0: nothing stored yet
    float used;  // fraction of the time limit used
    int stars;   // the rating of this win
    int kept;    // the rating stored afterwards
};

TEST(BoardRules, TheWinComesAFifthOfASecondAfterTheLastPairAndStoredStarsOnlyRise) {
    // The rating drops to 2 at 80 percent of the limit and to 1 at 90. So 0.1 gives 3 stars, 0.85
    // gives 2 and 0.95 gives 1; in the third case the stored 3 outlasts the new 1.
    const WinCase cases[] = {{0, 0.1f, 3, 3}, {2, 0.1f, 3, 3}, {3, 0.95f, 1, 3}, {1, 0.85f, 2, 2}};
    for (const WinCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", used " << c.used);
        BoardScene s(10, 14, 3);
        // The rating comes first and the level second. With nothing stored the call is left out,
        // so the first case starts without a saved rating.
        if (c.stored) Settings::SetStar(c.stored, 3);
        s.timer.duration = 100.f;
        // Sets the elapsed time directly instead of playing it through: 0.85 of 100 s puts the
        // timer at 85.
        s.timer.timer = 100.f * c.used;
        s.Lay(Sparse({{{2, 4}, 'a'}, {{6, 9}, 'a'}}));
        // One pair short of the win: the board has 96 tiles or 48 pairs, so number starts at 47
        // and the pair below completes it.
        s.rules.number = s.rules.winValue - 1;
        s.driver.Step();
        s.Tap(2, 4);
        s.Tap(6, 9);
        // On the eleventh frame the last pair is gone from the map but not yet counted, so the
        // level must still be in play.
        s.driver.Step(kBoomFrames - 1);
        EXPECT_FALSE(s.rules.isGameOver);
        EXPECT_EQ(MainState::state, MainState::State::Ingame);
        s.driver.Step();
        EXPECT_TRUE(s.rules.isGameOver);
        EXPECT_EQ(MainState::state, MainState::State::GameOver);
        EXPECT_EQ(s.win.numberStar, c.stars);
        EXPECT_EQ(Settings::GetStar(3), c.kept);
        // The win screen handed every face back, those of removed tiles included.
        std::size_t cached = 0;
        for (const auto& list : MatControl::materials) cached += list.size();
        // One face for each of the 8 x 12 tiles, summed over all the lists.
        EXPECT_EQ(cached, 96u);
        // Taps after the end do nothing.
        s.ClearSounds();
        s.Tap(3, 3);
        EXPECT_TRUE(s.Sounds().empty());
    }
}

TEST(BoardRules, TimeRunningOutDuringTheLastRemovalLosesTheLevelAndNoWinFollows) {
    BoardScene s(10, 14, 3);
    s.Lay(Sparse({{{2, 4}, 'a'}, {{6, 9}, 'a'}}));
    s.rules.number = s.rules.winValue - 1;
    s.driver.Step();
    s.Tap(2, 4);
    s.Tap(6, 9);
    // The timer ends the level inside the removal's 0.2 s.
    s.lost.GameOver();
    s.driver.Step(kBoomFrames);
    // The removal still finishes and brings the count to the winning value. The level being over
    // is what holds the win back, not a missing pair.
    EXPECT_EQ(s.rules.number, s.rules.winValue);
    EXPECT_EQ(s.win.numberStar, 0);
    // Neither a rating for level 3 nor a higher top level may be saved after a loss.
    EXPECT_FALSE(s.world.prefs.HasKey("star3"));
    EXPECT_EQ(Settings::GetMaxLevel(), 1);
}

// --- Automatic mode --------------------------------------------------------------------

TEST(BoardRules, AutomaticModeRemovesPairsUntilOnePairIsLeftRaised) {
    BoardScene s;
    // Set before the hint is asked for, because it is Find that sets the automatic removals going.
    s.rules.isAuto = true;
    s.Lay(Sparse({{{2, 2}, 'a'},
                  {{2, 7}, 'a'},
                  {{4, 4}, 'b'},
                  {{7, 4}, 'b'},
                  {{6, 10}, 'c'},
                  {{8, 11}, 'c'}}));
    // Three pairs are laid, so the count starts at 48 - 3 = 45. Two automatic removals bring it to
    // 47, one short of the win.
    s.rules.number = s.rules.winValue - 3;
    s.driver.Step();
    s.rules.Find();
    // Long enough for both removals and for the last pair to finish rising. If the mode went on to
    // remove that pair too, the count below would be 48.
    s.driver.StepSeconds(6.0);
    EXPECT_EQ(s.rules.number, s.rules.winValue - 1);
    int live = 0;
    for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= 12; ++c) {
            if (!s.rules.map(r, c)) continue;
            ++live;
            // Whichever pair is left, its tiles must be up at the hint height, which shows that
            // the last hint was given but not carried out.
            EXPECT_EQ(s.TileAt(r, c).State, Boxlet::state::selecting) << r << "," << c;
            EXPECT_FLOAT_EQ(Height(s.TileAt(r, c)), s.TileAt(r, c).toUpFind);
        }
    }
    // Guards the loop above, whose checks would pass unnoticed on an empty board.
    EXPECT_EQ(live, 2);
    EXPECT_FALSE(s.rules.isGameOver);
}

}  // namespace
}  // namespace game
