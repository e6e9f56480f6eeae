// Whole levels on the real scene, headless: the built-in player wins them through tile
// taps, and an untouched level runs out of time.
#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "board/TypeAction.h"
#include "board/bar.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/Settings.h"
#include "flow/StartGameScript.h"
#include "platform/headless/HeadlessDriver.h"
#include "scene/GameScene.h"
#include "tests/GameWorld.h"

namespace {

using game::MainState;
using game::Settings;

struct LevelPlayTest : ::testing::Test {
    game::test::GameWorld world;
    engine::MemoryPrefs& prefs = world.prefs;
};

TEST_F(LevelPlayTest, BuiltInPlayerWinsLevelsOneToFourteenThroughTileTaps) {
    game::CommandLine::Options options;
    options.headless = true;
    options.autoplay = true;
    options.startLevel = 1;
    options.levels = 14;  // every board type twice
    options.seed = 1;
    game::HeadlessRun run(options);
    while (run.RunOneFrame()) {
    }
    EXPECT_EQ(run.Finish(), 0);
    const game::RunFigures& f = run.figures();
    EXPECT_EQ(f.levelsWon, 14);
    EXPECT_EQ(f.levelsLost, 0);
    EXPECT_EQ(f.removals, 14 * 48);
    ASSERT_EQ(f.stars.size(), 14u);
    for (int s : f.stars) {
        EXPECT_GE(s, 1);
        EXPECT_LE(s, 3);
    }
    // Each win unlocked the next level and stored its rating; the last one is still on
    // screen, so "level" names it.
    EXPECT_EQ(Settings::GetMaxLevel(), 15);
    EXPECT_EQ(Settings::GetLevel(), 14);
    for (int level = 1; level <= 14; ++level) {
        EXPECT_EQ(prefs.GetInt("star" + std::to_string(level)), f.stars[level - 1]) << level;
    }
}

TEST_F(LevelPlayTest, BuiltInPlayerWinsFiveLevelsFromAFreshStartThroughTheScreens) {
    game::CommandLine::Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 5;
    options.seed = 3;
    game::HeadlessRun run(options);
    while (run.RunOneFrame()) {
    }
    EXPECT_EQ(run.Finish(), 0);
    EXPECT_EQ(run.figures().levelsWon, 5);
    // The fifth win is still on screen, or its continue has already stored the sixth.
    const int level = prefs.GetInt("level");
    EXPECT_TRUE(level == 5 || level == 6) << level;
    EXPECT_EQ(prefs.GetInt("maxlevel"), 6);
    for (int l = 1; l <= 5; ++l) {
        const int stars = prefs.GetInt("star" + std::to_string(l));
        EXPECT_GE(stars, 1) << l;
        EXPECT_LE(stars, 3) << l;
    }
    EXPECT_EQ(prefs.GetInt("sound"), 1);
    EXPECT_EQ(prefs.GetInt("music"), 1);
}

TEST_F(LevelPlayTest, UntouchedLevelRunsOutOfTimeAndIsLostWithoutStoringAnything) {
    engine::Scene scene;
    game::GameScene::Build(scene);
    scene.Awaken();
    engine::HeadlessDriver driver(scene);
    driver.Step();  // scene start: preload and home screen
    Settings::SetLevel(200);
    game::MainCanvas::Main()->Reset(true);
    MainState::state = MainState::State::Ingame;
    game::bar& timer = *game::MainObjControl::Instant()->barScript;
    game::TypeAction& rules = *game::MainObjControl::Instant()->typeAction;

    const double limit = game::StartGameScript::GetTime(200.f);  // 100 s
    driver.StepSeconds(timer.durationIn + 3.0 + limit - 0.5);
    EXPECT_EQ(MainState::state, MainState::State::Ingame);
    EXPECT_FALSE(rules.isGameOver);
    driver.StepSeconds(1.0);
    EXPECT_EQ(MainState::state, MainState::State::GameOver);
    EXPECT_TRUE(rules.isGameOver);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(rules.number, 0);
    EXPECT_FALSE(prefs.HasKey("star200"));
    EXPECT_EQ(Settings::GetMaxLevel(), 1);
}

}  // namespace
