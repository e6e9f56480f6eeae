// Entry animations: the stored pattern cycle, launch orders and groups, arrival, input gate.
#include "presentation/TypeRivulo.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/tasks/Time.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/Settings.h"
#include "level/CuberCreater.h"
#include "level/GameDefine.h"
#include "platform/headless/HeadlessDriver.h"
#include "tests/GameWorld.h"

namespace game {
namespace {

using Cell = std::pair<int, int>;  // (row, column) of the full grid
using Groups = std::vector<std::vector<Cell>>;

constexpr int kR = 3;  // inner rows
constexpr int kC = 4;  // inner columns
const glm::vec3 kTarget{GameDefine::boxletNormalScale, GameDefine::boxletNormalScale,
                        GameDefine::boxletYScale};

// A dealt 3 x 4 board: the builder's grids filled as the level start leaves them, every tile
// parked out of sight at its normal scale, under the builder's node.
struct TypeRivuloTest : ::testing::Test {
    test::GameWorld world;  // first: outlives the scene
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    engine::Node& boardNode = scene.CreateNode("board");
    MainObjControl& root = boardNode.AddComponent<MainObjControl>();
    TypeRivulo& rivulo = boardNode.AddComponent<TypeRivulo>();
    engine::Node& builderNode = scene.CreateNode("builder", &boardNode);
    CuberCreater& builder = builderNode.AddComponent<CuberCreater>();

    TypeRivuloTest() {
        root.cubeCreater = &builder;
        root.typeRivulo = &rivulo;
        builder.numberRow = kR + 2;
        builder.numberCol = kC + 2;
        builder.listBoxlet.Resize(kR + 2, kC + 2, nullptr);
        builder.listPost.Resize(kR + 2, kC + 2, glm::vec3(0.f));
        for (int i = 1; i <= kR; ++i) {
            for (int j = 1; j <= kC; ++j) {
                engine::Node& tile = builderNode.AddChild("tile");
                tile.SetLocalScale(kTarget);
                tile.SetLocalPosition({0.f, -100.f, 0.f});
                builder.listBoxlet(i, j) = &tile;
                builder.listPost(i, j) = {static_cast<float>(i) + 0.5f - (kR + 2) / 2.f, -0.1f,
                                          static_cast<float>(j) + 0.5f - (kC + 2) / 2.f};
            }
        }
        scene.Awaken();
        driver.Step();  // a level starts inside a frame, with that frame's time step
    }
    engine::Node& Tile(int i, int j) { return *builder.listBoxlet(i, j); }
    glm::vec3 Post(int i, int j) { return builder.listPost(i, j); }

    static bool Grows(int pattern) { return pattern == 4 || pattern == 5; }

    // Where `pattern` puts tile (i, j) until it launches it.
    glm::vec3 StartOf(int pattern, int i, int j) {
        const glm::vec3 p = Post(i, j);
        const float row = static_cast<float>(i);
        switch (pattern) {
            case 0:
                return glm::vec3(0.f);
            case 1:
                return {0.f, -100.f, 0.f};
            case 2:
                return {30.f + row, p.y, p.z};
            case 3:
                return {-10.f, 0.f, -10.f};
            case 4:
            case 5:
                return p;
            default:
                return {p.x, p.y, 25.f + row};
        }
    }

    // Plays `pattern` and records which tiles leave their start (grow from nothing, for the
    // growing patterns) in the call and in each frame after it, grouping the tiles that leave
    // together; frames in which none leaves stay as empty groups, so the spacing shows.
    Groups LaunchGroups(int pattern) {
        Settings::SetTypeMove(pattern);
        rivulo.AnimationBoxlet();
        std::vector<bool> left(kR * kC, false);
        int remaining = kR * kC;
        Groups groups;
        for (int frame = 0; frame < 200 && remaining > 0; ++frame) {
            if (frame > 0) driver.Step();
            std::vector<Cell> now;
            for (int i = 1; i <= kR; ++i) {
                for (int j = 1; j <= kC; ++j) {
                    const auto k = static_cast<std::size_t>((i - 1) * kC + (j - 1));
                    if (left[k]) continue;
                    const bool moved = Grows(pattern)
                                           ? Tile(i, j).localScale() != glm::vec3(0.f)
                                           : Tile(i, j).localPosition() != StartOf(pattern, i, j);
                    if (moved) {
                        left[k] = true;
                        --remaining;
                        now.push_back({i, j});
                    }
                }
            }
            groups.push_back(now);
        }
        // Moving tweens first write their start again, so they show one frame after the call.
        while (!groups.empty() && groups.front().empty()) groups.erase(groups.begin());
        return groups;
    }

    // Plays the next pattern of the cycle and tells which one it was from where it puts the
    // tiles (and, for the two growing patterns, which tile grows first).
    int PlayNext() {
        driver.StepSeconds(2.0);  // the previous animation is over
        rivulo.AnimationBoxlet();
        const glm::vec3 p = Tile(2, 3).localPosition();
        const glm::vec3 q = Post(2, 3);
        int played = -1;
        if (p == glm::vec3(0.f)) played = 0;
        if (p == glm::vec3(0.f, -100.f, 0.f) && Tile(1, 1).localPosition() == Post(1, 1)) {
            played = 1;
        }
        if (p == glm::vec3(32.f, q.y, q.z)) played = 2;
        if (p == glm::vec3(-10.f, 0.f, -10.f)) played = 3;
        if (p == q && Tile(2, 3).localScale() == glm::vec3(0.f)) {
            if (Tile(1, kC).localScale().x > 0.f && Tile(kR, 1).localScale().x == 0.f) played = 4;
            if (Tile(kR, 1).localScale().x > 0.f && Tile(1, kC).localScale().x == 0.f) played = 5;
        }
        if (p == glm::vec3(q.x, q.y, 27.f)) played = 6;
        return played;
    }
};

TEST_F(TypeRivuloTest, FreshCounterPlaysTheEightLevelCycleWithPatternSixTwice) {
    std::vector<int> played, stored;
    for (int n = 0; n < 9; ++n) {
        played.push_back(PlayNext());
        stored.push_back(Settings::GetTypeMove());
    }
    EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 6, 0}));
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
}

TEST_F(TypeRivuloTest, AnyStoredCounterOutsideTheCyclePlaysPatternSix) {
    struct Case {
        int stored, next;
    };
    for (const Case c : {Case{9, 0}, Case{7, 0}, Case{-3, -2}, Case{1000, 0}}) {
        SCOPED_TRACE(c.stored);
        Settings::SetTypeMove(c.stored);
        EXPECT_EQ(PlayNext(), 6);
        EXPECT_EQ(Settings::GetTypeMove(), c.next);
    }
}

TEST_F(TypeRivuloTest, PatternZeroJumpsEveryTileToTheMiddleAndLaunchesRowOneInThatFrame) {
    Settings::SetTypeMove(0);
    rivulo.AnimationBoxlet();
    for (int i = 1; i <= kR; ++i) {
        for (int j = 1; j <= kC; ++j) EXPECT_EQ(Tile(i, j).localPosition(), glm::vec3(0.f));
    }
    driver.Step();
    // Row 1's tweens already count the call's frame: a twelfth of the way after one more.
    for (int j = 1; j <= kC; ++j) {
        EXPECT_NEAR(glm::distance(Tile(1, j).localPosition(), Post(1, j) / 12.f), 0.f, 1e-5f);
        EXPECT_EQ(Tile(2, j).localPosition(), glm::vec3(0.f));
    }
}

std::vector<Cell> Concat(const Groups& g) {
    std::vector<Cell> out;
    for (const auto& group : g) out.insert(out.end(), group.begin(), group.end());
    return out;
}

TEST_F(TypeRivuloTest, GrowingPatternsLaunchOneTilePerFrameInSnakeOrder) {
    const Groups byRows = LaunchGroups(4);
    for (const auto& g : byRows) EXPECT_EQ(g.size(), 1u);
    EXPECT_EQ(Concat(byRows), (std::vector<Cell>{{1, 4},
                                                 {1, 3},
                                                 {1, 2},
                                                 {1, 1},
                                                 {2, 1},
                                                 {2, 2},
                                                 {2, 3},
                                                 {2, 4},
                                                 {3, 4},
                                                 {3, 3},
                                                 {3, 2},
                                                 {3, 1}}));
    driver.StepSeconds(2.0);
    const Groups byColumns = LaunchGroups(5);
    for (const auto& g : byColumns) EXPECT_EQ(g.size(), 1u);
    EXPECT_EQ(Concat(byColumns), (std::vector<Cell>{{3, 1},
                                                    {2, 1},
                                                    {1, 1},
                                                    {1, 2},
                                                    {2, 2},
                                                    {3, 2},
                                                    {3, 3},
                                                    {2, 3},
                                                    {1, 3},
                                                    {1, 4},
                                                    {2, 4},
                                                    {3, 4}}));
}

std::vector<Cell> Row(int i) {
    std::vector<Cell> out;
    for (int j = 1; j <= kC; ++j) out.push_back({i, j});
    return out;
}
std::vector<Cell> Column(int j) {
    std::vector<Cell> out;
    for (int i = 1; i <= kR; ++i) out.push_back({i, j});
    return out;
}
std::vector<Cell> RowMajor() {
    std::vector<Cell> out;
    for (int i = 1; i <= kR; ++i) {
        for (int j = 1; j <= kC; ++j) out.push_back({i, j});
    }
    return out;
}
// Groups with `gap` empty frames between them.
Groups Spaced(const std::vector<std::vector<Cell>>& groups, int gap) {
    Groups out;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g > 0) out.insert(out.end(), static_cast<std::size_t>(gap), std::vector<Cell>{});
        out.push_back(groups[g]);
    }
    return out;
}
Groups OnePerFrame(const std::vector<Cell>& cells) {
    Groups out;
    for (const Cell& c : cells) out.push_back({c});
    return out;
}

TEST_F(TypeRivuloTest, RowAndColumnPatternsLaunchWholeLinesTogetherAtTheirSpacing) {
    // Waits of 0.05, 0.13 and 0.1 s are 3, 8 and 6 frames at 60 frames per second.
    EXPECT_EQ(LaunchGroups(0), Spaced({Row(1), Row(2), Row(3)}, 2));
    driver.StepSeconds(2.0);
    EXPECT_EQ(LaunchGroups(2), Spaced({Column(1), Column(2), Column(3), Column(4)}, 7));
    driver.StepSeconds(2.0);
    EXPECT_EQ(LaunchGroups(6), Spaced({Row(1), Row(2), Row(3)}, 5));
    driver.StepSeconds(2.0);
    EXPECT_EQ(LaunchGroups(1), OnePerFrame(RowMajor()));
    driver.StepSeconds(2.0);
    EXPECT_EQ(LaunchGroups(3), OnePerFrame(RowMajor()));
}

struct FlightCase {
    int pattern;
    glm::vec3 start;  // of tile (2, 3), whose cell is (0, -0.1, 0.5)
    bool grows;       // scaled from 0 rather than moved
    int frames;       // the tween's duration in frames
};

TEST_F(TypeRivuloTest, EveryPatternBringsEachTileFromItsStartOntoItsCellAtFullScale) {
    const FlightCase cases[] = {
        {0, {0.f, 0.f, 0.f}, false, 12},     {1, {0.f, -100.f, 0.f}, false, 0},
        {2, {32.f, -0.1f, 0.5f}, false, 24}, {3, {-10.f, 0.f, -10.f}, false, 18},
        {4, {0.f, -0.1f, 0.5f}, true, 54},   {5, {0.f, -0.1f, 0.5f}, true, 54},
        {6, {0.f, -0.1f, 27.f}, false, 36},
    };
    ASSERT_EQ(Post(2, 3), glm::vec3(0.f, -0.1f, 0.5f));
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        driver.StepSeconds(2.0);
        Settings::SetTypeMove(c.pattern);
        rivulo.AnimationBoxlet();
        EXPECT_EQ(Tile(2, 3).localPosition(), c.start);
        if (c.grows) {
            EXPECT_EQ(Tile(2, 3).localScale(), glm::vec3(0.f));
        }

        // Follow tile (2, 3) from the frame it starts to change until it is done.
        int frame = 0;
        while (frame < 300 && (c.grows ? Tile(2, 3).localScale() == glm::vec3(0.f)
                                       : Tile(2, 3).localPosition() == c.start)) {
            driver.Step();
            ++frame;
        }
        const int launched = frame;
        if (c.grows) {
            // The ease passes half way at half the duration.
            while (frame < 300 && Tile(2, 3).localScale().x < kTarget.x / 2) {
                driver.Step();
                ++frame;
            }
            EXPECT_NEAR(frame - launched, c.frames / 2, 1);
        } else {
            while (frame < 300 && Tile(2, 3).localPosition() != Post(2, 3)) {
                driver.Step();
                ++frame;
            }
            EXPECT_NEAR(frame - launched, c.frames, 1);
        }
        driver.StepSeconds(2.0);
        for (int i = 1; i <= kR; ++i) {
            for (int j = 1; j <= kC; ++j) {
                EXPECT_NEAR(glm::distance(Tile(i, j).localPosition(), Post(i, j)), 0.f, 1e-5f);
                EXPECT_NEAR(glm::distance(Tile(i, j).localScale(), kTarget), 0.f, 1e-4f);
            }
        }
    }
}

TEST_F(TypeRivuloTest, InputOpensOneWaitAfterTheLastLaunchAndStaysClosedBefore) {
    // Pattern 0 opens after R x 0.05 s; the others after their last launch and its wait.
    const std::pair<int, int> opensAfterFrames[] = {{0, 9},  {1, 12}, {2, 32}, {3, 12},
                                                    {4, 12}, {5, 12}, {6, 18}};
    for (const auto& [pattern, frames] : opensAfterFrames) {
        SCOPED_TRACE(pattern);
        driver.StepSeconds(2.0);
        MainState::allowButton = false;  // the screen reset before every level start
        Settings::SetTypeMove(pattern);
        rivulo.AnimationBoxlet();
        driver.Step(frames - 1);
        EXPECT_FALSE(MainState::allowButton);
        driver.Step();
        EXPECT_TRUE(MainState::allowButton);
    }
}

TEST_F(TypeRivuloTest, PauseHoldsTheTilesAndTheGateUntilTimeRunsAgain) {
    Settings::SetTypeMove(0);
    rivulo.AnimationBoxlet();
    driver.Step(2);
    engine::Time::SetTimeScale(0.f);
    driver.Step();
    const glm::vec3 held = Tile(1, 2).localPosition();
    driver.StepSeconds(5.0);
    EXPECT_EQ(Tile(1, 2).localPosition(), held);
    EXPECT_EQ(Tile(3, 2).localPosition(), glm::vec3(0.f));
    EXPECT_FALSE(MainState::allowButton);
    engine::Time::SetTimeScale(1.f);
    driver.StepSeconds(1.0);
    EXPECT_TRUE(MainState::allowButton);
    EXPECT_EQ(Tile(3, 2).localPosition(), Post(3, 2));
}

}  // namespace
}  // namespace game
