// Tile motions frame by frame, pause and restart, and where a tap on a tile goes.
#include "presentation/Boxlet.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <glm/gtx/io.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Time.h"
#include "flow/MainState.h"
#include "platform/headless/HeadlessDriver.h"
#include "tests/board/BoardScene.h"

namespace game {
namespace {

using State = MainState::State;

// Durations that are not whole frames at 60 per second, so every phase ends on one
// unambiguous frame: press-down 5.4 frames, rise and sink 12.6, one cell 8.6, delay 6.
constexpr float kPressDown = 0.09f;
constexpr float kDuration = 0.21f;
constexpr float kSpeed = 7.f;  // cells per second
constexpr float kDelay = 0.1f;
constexpr float kToUp = 1.f;
// Differs from kToUp so that the final height reveals which kind of rise ran.
constexpr float kToUpFind = 2.f;
constexpr float kToDown = 0.f;
constexpr float kPressDepth = -0.5f;

// Frames from the starting call to the frame that ends each motion (see above).
constexpr int kRiseFrames = 19;  // 6 frames of press-down, then 13 of rise
// 0.21 s is 12.6 frames, so the 13th frame is the first with the whole duration behind it.
constexpr int kSinkFrames = 13;
constexpr int kDelayFrames = 6;
// A glide of n cells ends this many frames after it started.
int GlideFrames(int cells) {
    // Truncating and adding one rounds up: one cell takes 8.57 frames and ends on the 9th, four
    // take 34.3 and end on the 35th. A multiple of seven cells would come out as whole frames and
    // get one too many, so the tests keep to other counts.
    return static_cast<int>(cells / kSpeed * 60.f) + 1;
}

// The tile template as the scene builds it: the tile, its collider, a face child.
engine::Template TileTemplate() {
    return {[](engine::Node& parent) -> engine::Node& {
        engine::Node& n = parent.AddChild("tile");
        Boxlet& b = n.AddComponent<Boxlet>();
        b.speedMove = kSpeed;
        b.duration = kDuration;
        b.durationPressDown = kPressDown;
        b.toUp = kToUp;
        b.toDown = kToDown;
        b.toUpFind = kToUpFind;
        // This wait is paid once before a run of queued glides, not before each glide in it.
        b.waiterTimeToMve = kDelay;
        b.targetDownY = kPressDepth;
        n.AddComponent<engine::BoxCollider>();
        n.AddChild("face").AddComponent<engine::MeshRenderer>();
        return n;
    }};
}

class BoxletTest : public ::testing::Test {
  protected:
    BoxletTest() {
        // Raised off the world origin, so world heights and local glide positions differ.
        board.SetLocalPosition({0.f, 0.5f, 0.f});
        scene.Awaken();
        driver.Step();  // motions started between frames see a whole frame's delta time
    }

    // A tile at rest on the board at local x, z.
    Boxlet& MakeTile(float x = 0.f, float z = 0.f) {
        engine::Node& n = scene.Instantiate(tmpl, {}, glm::identity<glm::quat>());
        n.SetParent(&board, false);
        // The board is raised by 0.5, so a local height of -0.5 puts the tile at world height 0,
        // which is kToDown.
        n.SetLocalPosition({x, kToDown - 0.5f, z});
        return *n.GetComponent<Boxlet>();
    }

    // Rises and sinks are checked in world space and glides in the board's space. Mixing the two
    // would be off by the board's 0.5.
    static float Height(const Boxlet& t) { return t.node()->position().y; }
    static glm::vec3 Local(const Boxlet& t) { return t.node()->localPosition(); }

    // Members are built in this order: the driver and the board both need the scene to exist
    // already.
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    engine::Node& board = scene.CreateNode("board");
    engine::Template tmpl = TileTemplate();
};

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

TEST_F(BoxletTest, ARisePressesDownThenClimbsToTheTopOfItsKindAndEndsExactlyThere) {
    for (const bool isFind : {false, true}) {
        SCOPED_TRACE(isFind ? "hint rise" : "tapped rise");
        Boxlet& tile = MakeTile(1.f, 2.f);
        const float top = isFind ? kToUpFind : kToUp;

        tile.MoveUp(isFind);
        EXPECT_TRUE(tile.isMoveUp);
        EXPECT_EQ(tile.State, Boxlet::state::selecting);
        EXPECT_FLOAT_EQ(Height(tile), kToDown);

        driver.Step(3);
        // Three frames are 0.05 s of the 0.09 s press-down, about 56 percent, so the height is
        // near -0.28.
        EXPECT_NEAR(Height(tile), Lerp(kToDown, kPressDepth, 3 / 60.f / kPressDown), 1e-4);
        driver.Step(3);
        EXPECT_FLOAT_EQ(Height(tile), kPressDepth);  // press-down over, rise begins
        driver.Step(6);
        // The climb's clock starts from zero on frame 6, without the part of that frame left over
        // from the press-down. Six frames later it is 0.1 / 0.21, about 48 percent, of the way
        // from the pressed depth to the top.
        EXPECT_NEAR(Height(tile), Lerp(kPressDepth, top, 6 / 60.f / kDuration), 1e-4);
        // This brings the total to 18 frames, one short of the end, so the next single step must
        // be the one that finishes the rise.
        driver.Step(kRiseFrames - 13);
        EXPECT_TRUE(tile.isMoveUp);
        driver.Step();
        EXPECT_FALSE(tile.isMoveUp);
        EXPECT_FLOAT_EQ(Height(tile), top);
        EXPECT_EQ(tile.State, Boxlet::state::selecting);
        EXPECT_FLOAT_EQ(Local(tile).x, 1.f);
        EXPECT_FLOAT_EQ(Local(tile).z, 2.f);
    }
}

TEST_F(BoxletTest, ASinkDuringThePressDownStopsTheRiseAndFreesTheTileOnlyAtRest) {
    Boxlet& tile = MakeTile();
    tile.MoveUp(false);
    driver.Step(3);
    // The sink has to start from this half-pressed height, not from the raised top or the full
    // press depth.
    const float from = Height(tile);
    ASSERT_LT(from, kToDown);

    tile.MoveDown();
    EXPECT_FALSE(tile.isMoveUp);
    EXPECT_TRUE(tile.isMoveDown);
    driver.Step(6);
    EXPECT_NEAR(Height(tile), Lerp(from, kToDown, 6 / 60.f / kDuration), 1e-4);
    // Twelve of the 13 sink frames are now done. The tile must still be selecting here, because
    // becoming free earlier would let it be picked while it moves.
    driver.Step(kSinkFrames - 7);
    EXPECT_EQ(tile.State, Boxlet::state::selecting);
    EXPECT_TRUE(tile.isMoveDown);
    driver.Step();
    EXPECT_FLOAT_EQ(Height(tile), kToDown);
    EXPECT_EQ(tile.State, Boxlet::state::free);
    EXPECT_FALSE(tile.isMoveDown);

    driver.Step(30);  // the stopped rise never comes back
    EXPECT_FLOAT_EQ(Height(tile), kToDown);
}

TEST_F(BoxletTest, AHintRiseDuringATappedRiseKeepsTheTappedTop) {
    Boxlet& tile = MakeTile();
    tile.MoveUp(false);
    driver.Step(3);
    const engine::TaskHandle first = tile.taskMoveUp;
    tile.MoveUp(true);
    // An unchanged handle shows that the second call started no new task and left the running one
    // alone. The final height then confirms that its top was not switched to the hint's.
    EXPECT_EQ(tile.taskMoveUp, first);
    driver.Step(60);
    EXPECT_FLOAT_EQ(Height(tile), kToUp);
}

TEST_F(BoxletTest, ARiseOfARemovedTileRaisesItAndLeavesItRemoved) {
    Boxlet& tile = MakeTile();
    tile.SetDie();
    tile.MoveUp(false);
    // MoveUp normally sets the state to selecting, but it must not do so for a removed tile, or
    // the tile would come back to life.
    EXPECT_TRUE(tile.isDie());
    driver.Step(kRiseFrames);
    EXPECT_FLOAT_EQ(Height(tile), kToUp);
    EXPECT_TRUE(tile.isDie());
}

TEST_F(BoxletTest, ATileGlidingWhileItRisesEndsRaisedOnItsTargetAndKeepsItsHeightOnTheWay) {
    Boxlet& tile = MakeTile();
    tile.MoveUp(false);
    driver.Step(10);
    // The target's height is not the glide's to take.
    tile.MovingToPos({-3.f, 7.f, 2.f}, 4);
    const int glideEnd = kDelayFrames + GlideFrames(4);
    // The glide ends 6 + 35 = 41 frames from here and the rise after 9. Without this order the
    // loop below would have no frames in which the tile is raised and still gliding.
    ASSERT_GT(glideEnd, kRiseFrames - 10);
    driver.Step(kRiseFrames - 10);
    ASSERT_FALSE(tile.isMoveUp);
    for (int f = kRiseFrames - 10; f < glideEnd; ++f) {
        EXPECT_FLOAT_EQ(Height(tile), kToUp) << "frame " << f;
        driver.Step();
    }
    EXPECT_FALSE(tile.isMoving);
    EXPECT_FLOAT_EQ(Height(tile), kToUp);
    EXPECT_FLOAT_EQ(Local(tile).x, -3.f);
    EXPECT_FLOAT_EQ(Local(tile).z, 2.f);
}

TEST_F(BoxletTest, QueuedGlidesWaitOnceThenRunInOrderEachLastingItsCellsOverTheSpeed) {
    Boxlet& tile = MakeTile();
    const glm::vec3 start = Local(tile);
    // Cell counts, not metric lengths, set the durations: the first leg is 2 units long.
    const std::vector<std::pair<glm::vec3, int>> legs{
        {{2.f, start.y, 0.f}, 1}, {{2.f, start.y, 1.f}, 2}, {{-1.f, start.y, 1.f}, 3}};
    for (const auto& [to, cells] : legs) tile.MovingToPos(to, cells);
    EXPECT_TRUE(tile.isMoving);

    std::vector<glm::vec3> track{Local(tile)};  // track[f] = position after f frames
    // The legs last 9, 18 and 26 frames after the 6 of delay, so they end on frames 15, 33 and 59.
    // Seventy frames also show that the tile then stays put.
    for (int f = 1; f <= 70; ++f) {
        driver.Step();
        track.push_back(Local(tile));
    }
    for (int f = 0; f <= kDelayFrames; ++f) EXPECT_EQ(track[f], start) << "frame " << f;

    int legStart = kDelayFrames;
    glm::vec3 from = start;
    for (const auto& [to, cells] : legs) {
        const int end = legStart + GlideFrames(cells);
        EXPECT_NE(track[end - 1], to);
        EXPECT_EQ(track[end], to) << cells << " cells";
        // Four frames in is inside even the shortest leg of 9 frames. For one cell that is 4 / 60
        // * 7, about 47 percent of the way.
        const int mid = legStart + 4;
        const float t = 4 / 60.f / (cells / kSpeed);
        EXPECT_NEAR(track[mid].x, Lerp(from.x, to.x, t), 1e-4);
        EXPECT_NEAR(track[mid].z, Lerp(from.z, to.z, t), 1e-4);
        // The next leg starts on the very frame this one ended, so a second delay between legs
        // would shift the later checks and fail them.
        legStart = end;
        from = to;
    }
    EXPECT_EQ(track.back(), legs.back().first);
    EXPECT_FALSE(tile.isMoving);
    EXPECT_TRUE(tile.listTarget.empty());
}

TEST_F(BoxletTest, AGlideOfNoCellsSnapsToItsTargetInTheStepAfterTheDelay) {
    Boxlet& tile = MakeTile();
    const glm::vec3 start = Local(tile);
    tile.MovingToPos({3.f, 5.f, -2.f}, 0);
    driver.Step(kDelayFrames - 1);
    EXPECT_EQ(Local(tile), start);
    EXPECT_TRUE(tile.isMoving);
    driver.Step();
    // Only x and z come from the target. The height of 5 is ignored, and the zero duration must
    // still give an exact position.
    EXPECT_EQ(Local(tile), glm::vec3(3.f, start.y, -2.f));
    EXPECT_FALSE(tile.isMoving);
}

TEST_F(BoxletTest, ChangePosDropsEveryQueuedGlideAndALaterGlidePaysTheDelayAgain) {
    Boxlet& tile = MakeTile();
    tile.MovingToPos({3.f, 0.f, 0.f}, 3);
    tile.MovingToPos({3.f, 0.f, 3.f}, 3);
    // Ten frames are past the delay and four into the first glide, with the second still queued,
    // so ChangePos has both a running and a waiting glide to drop.
    driver.Step(kDelayFrames + 4);
    const engine::TaskHandle glide = tile.taskMoving;

    const glm::vec3 cell{5.f, 0.25f, 5.f};
    tile.ChangePos(cell);
    EXPECT_EQ(Local(tile), cell);  // the height too
    EXPECT_FALSE(tile.isMoving);
    EXPECT_TRUE(tile.listTarget.empty());
    EXPECT_FALSE(tile.IsTaskRunning(glide));
    // Long enough for either dropped glide to show itself if its task or its queue entry had
    // survived.
    driver.Step(60);
    EXPECT_EQ(Local(tile), cell);

    const glm::vec3 next{4.f, cell.y, 5.f};
    tile.MovingToPos(next, 1);
    driver.Step(kDelayFrames);
    EXPECT_EQ(Local(tile), cell);
    driver.Step(GlideFrames(1) - 1);
    EXPECT_NE(Local(tile), next);
    driver.Step();
    EXPECT_EQ(Local(tile), next);
}

TEST_F(BoxletTest, AtTimeScaleZeroEveryMotionStandsStillAndResumesWhereItStopped) {
    Boxlet& rising = MakeTile(0.f, 0.f);
    Boxlet& sinking = MakeTile(2.f, 0.f);
    Boxlet& lateRise = MakeTile(4.f, 0.f);
    Boxlet& lateSink = MakeTile(6.f, 0.f);
    sinking.MoveUp(false);
    lateSink.MoveUp(false);
    // Both sinking tiles have to reach the top first, so that their sinks run over the full
    // height.
    driver.Step(kRiseFrames);
    rising.MoveUp(false);
    rising.MovingToPos({0.f, 0.f, 3.f}, 1);  // still in its start delay when time stops
    sinking.MoveDown();
    constexpr int kRan = 3;
    driver.Step(kRan);

    engine::Time::SetTimeScale(0.f);
    driver.Step();  // places the tiles for the time they had reached; adds nothing
    // Started in a paused frame, a motion's first step counts that frame's zero time.
    lateRise.MoveUp(false);
    lateSink.MoveDown();
    const glm::vec3 risingAt = rising.node()->position();
    const glm::vec3 sinkingAt = sinking.node()->position();
    const float lateRiseAt = Height(lateRise), lateSinkAt = Height(lateSink);
    // The comparisons after this are exact, so even a tiny advance per paused frame would be
    // noticed.
    driver.Step(120);
    EXPECT_EQ(rising.node()->position(), risingAt);
    EXPECT_EQ(sinking.node()->position(), sinkingAt);
    EXPECT_EQ(Height(lateRise), lateRiseAt);
    EXPECT_EQ(Height(lateSink), lateSinkAt);
    EXPECT_TRUE(rising.isMoveUp && rising.isMoving && sinking.isMoveDown);

    // Each motion needs exactly what was left of it when time stopped.
    engine::Time::SetTimeScale(1.f);
    // Zero stands for not yet ended. Frames count from 1, so the first frame that sees a flag
    // cleared is stored and not overwritten.
    int riseEnd = 0, glideEnd = 0, sinkEnd = 0, lateRiseEnd = 0, lateSinkEnd = 0;
    for (int f = 1; f <= 60; ++f) {
        driver.Step();
        if (!riseEnd && !rising.isMoveUp) riseEnd = f;
        if (!glideEnd && !rising.isMoving) glideEnd = f;
        if (!sinkEnd && !sinking.isMoveDown) sinkEnd = f;
        if (!lateRiseEnd && !lateRise.isMoveUp) lateRiseEnd = f;
        if (!lateSinkEnd && !lateSink.isMoveDown) lateSinkEnd = f;
    }
    // With three frames already run, the rise needs 19 - 3 = 16 more, the glide 6 + 9 - 3 = 12 and
    // the sink 13 - 3 = 10. The two started while paused need their full length plus one, 20 and
    // 14, as their first step added no time.
    EXPECT_EQ(riseEnd, kRiseFrames - kRan);
    EXPECT_EQ(glideEnd, kDelayFrames + GlideFrames(1) - kRan);
    EXPECT_EQ(sinkEnd, kSinkFrames - kRan);
    EXPECT_EQ(lateRiseEnd, kRiseFrames + 1);
    EXPECT_EQ(lateSinkEnd, kSinkFrames + 1);
    EXPECT_FLOAT_EQ(Height(lateRise), kToUp);
    EXPECT_FLOAT_EQ(Height(lateSink), kToDown);
    EXPECT_FLOAT_EQ(Height(rising), kToUp);
    EXPECT_EQ(Local(rising).z, 3.f);
    EXPECT_FLOAT_EQ(Height(sinking), kToDown);
    EXPECT_EQ(sinking.State, Boxlet::state::free);
}

TEST_F(BoxletTest, AGlideCutShortByAResetLeavesTheTileToTheNextSequence) {
    // The first cut leaves the old sequence waiting with three delay frames to go. If it survived
    // the reset, it would wake three frames into the new delay and take the new target too early.
    for (const int cut : {3, kDelayFrames + 4}) {
        SCOPED_TRACE(cut < kDelayFrames ? "reset in the start delay" : "reset mid-glide");
        Boxlet& tile = MakeTile();
        tile.MovingToPos({6.f, 0.f, 0.f}, 3);
        driver.Step(cut);
        const glm::vec3 where = Local(tile);
        const engine::TaskHandle stale = tile.taskMoving;

        tile.Reset();
        EXPECT_FALSE(tile.isMoving);
        EXPECT_TRUE(tile.listTarget.empty());
        // A new sequence before the cut one wakes again: only the new one may move the
        // tile. Its target takes no frames, so a stale reader would snap to it early.
        const glm::vec3 next{where.x, where.y, -1.f};
        tile.MovingToPos(next, 0);
        driver.Step(kDelayFrames - 1);
        EXPECT_EQ(Local(tile), where);
        EXPECT_FALSE(tile.IsTaskRunning(stale));
        driver.Step();
        EXPECT_EQ(Local(tile), next);
        EXPECT_FALSE(tile.isMoving);
        EXPECT_TRUE(tile.listTarget.empty());
        driver.Step(60);
        EXPECT_EQ(Local(tile), next);
    }
}

TEST_F(BoxletTest, AResetDuringAnyMotionLeavesTheParkedTileWhereItWasPut) {
    for (const bool sinking : {false, true}) {
        SCOPED_TRACE(sinking ? "reset during a sink" : "reset during a rise and a glide");
        Boxlet& tile = MakeTile();
        tile.MoveUp(false);
        if (sinking) {
            driver.Step(kRiseFrames);
            tile.MoveDown();
            driver.Step(3);
        } else {
            tile.MovingToPos({3.f, 0.f, 3.f}, 2);
            // At frame 8 the climb is two frames old and so is the glide, so the reset interrupts
            // both at once.
            driver.Step(kDelayFrames + 2);
        }
        // Marking the tile removed gives Reset a state to undo, as well as the motions.
        tile.SetDie();

        tile.Reset();
        EXPECT_EQ(tile.State, Boxlet::state::free);
        EXPECT_FALSE(tile.isMoveUp || tile.isMoveDown || tile.isMoving);
        const glm::vec3 parked{0.f, -100.f, 0.f};
        tile.node()->SetLocalPosition(parked);
        driver.Step(60);
        EXPECT_EQ(Local(tile), parked);
        // Counts tasks in the whole scene, so one that merely waits without moving the tile would
        // be caught too.
        EXPECT_EQ(scene.scheduler().LiveCount(), 0u);
    }
}

TEST_F(BoxletTest, ResetShowsAHiddenTileAgainAndItsMotionsRunOnceMore) {
    Boxlet& tile = MakeTile();
    tile.MoveUp(false);
    // Tasks stopped this way do not reach the code that clears their flags. Until Reset clears
    // isMoveUp, a new rise is refused as if one were running.
    tile.node()->SetActive(false);  // removal hides the tile: its tasks stop, flags stay
    EXPECT_TRUE(tile.isMoveUp);
    tile.MoveUp(false);  // ignored while the stale flag says a rise runs

    tile.Reset();
    EXPECT_TRUE(tile.node()->activeSelf());
    tile.MoveUp(false);
    EXPECT_TRUE(tile.IsTaskRunning(tile.taskMoveUp));
    driver.Step(kRiseFrames);
    EXPECT_FLOAT_EQ(Height(tile), kToUp);
}

struct TapCase {
    const char* what;
    bool die;
    State state;
    bool allowButton;
    bool reaches;
};

TEST(BoxletPress, ATapReachesTheBoardRulesOnlyFromALiveTileInPlayWithInputOpen) {
    // The first case meets all three conditions: a live tile, the Ingame state and allowButton
    // set. The others break exactly one of them, so a tap that gets through names the check that
    // failed.
    const std::vector<TapCase> cases{
        {"live tile in play", false, State::Ingame, true, true},
        {"removed tile", true, State::Ingame, true, false},
        {"input gate closed", false, State::Ingame, false, false},
        {"level over", false, State::GameOver, true, false},
        {"between screens", false, State::Waiting, true, false},
        {"home screen", false, State::Home, true, false},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new board per case, so a selection made by an earlier tap cannot be mistaken for one
        // made by this tap.
        test::BoardScene board;
        Boxlet& tile = board.TileAt(3, 4);
        if (c.die) tile.SetDie();
        // These are static and outlive the board, so each case sets both, after the board is built
        // so that its construction cannot override them.
        MainState::state = c.state;
        MainState::allowButton = c.allowButton;

        board.driver.TapCollider(*tile.node());
        EXPECT_EQ(board.rules.pos1.has_value(), c.reaches);
        if (c.reaches) {
            // The rules must receive the grid position of the tapped tile, and the tile itself
            // must have become selecting.
            EXPECT_EQ(*board.rules.pos1, Vec2(3, 4));
            EXPECT_EQ(tile.State, Boxlet::state::selecting);
        }
    }
}

}  // namespace
}  // namespace game
