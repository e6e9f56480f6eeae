// The level timer: time limits, filling, the full-bar wait, the countdown, pause, a test's
// hold, stop, loss, stars.
#include "board/bar.h"

#include <gtest/gtest.h>

#include <utility>

#include "board/TypeAction.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Time.h"
#include "flow/LostScript.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/StartGameScript.h"
#include "platform/headless/HeadlessDriver.h"

namespace game {
namespace {

using engine::Time;

TEST(StartGameScriptGetTime, ShrinksByTwoSecondsPerLevelAndNeverGoesBelowAHundred) {
    const std::pair<float, float> cases[] = {{1.f, 328.f},   {2.f, 326.f},   {50.f, 230.f},
                                             {114.f, 102.f}, {115.f, 100.f}, {116.f, 100.f},
                                             {200.f, 100.f}};
    for (const auto& [level, seconds] : cases) {
        EXPECT_EQ(StartGameScript::GetTime(level), seconds) << "level " << level;
    }
}

// The timer on its bar, with the two roots and the lose screen it reports to.
struct BarTest : ::testing::Test {
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    engine::Node& boardNode = scene.CreateNode("board");
    MainObjControl& root = boardNode.AddComponent<MainObjControl>();
    TypeAction& rules = boardNode.AddComponent<TypeAction>();
    bar& timer = boardNode.AddComponent<bar>();
    engine::Node& canvasNode = scene.CreateNode("canvas");
    MainCanvas& canvas = canvasNode.AddComponent<MainCanvas>();
    LostScript& lost = canvasNode.AddComponent<LostScript>();
    engine::Image& image = canvasNode.AddChild("bar").AddComponent<engine::Image>();

    BarTest() {
        root.typeAction = &rules;
        root.barScript = &timer;
        canvas.lostScript = &lost;
        timer.barImage = &image;
        timer.durationIn = 1.f;
        // The screen root only routes the loss here; its scene-start preload needs the whole
        // scene, so it is kept from starting (it still registers when awoken).
        canvas.SetEnabled(false);
        scene.Awaken();
        MainState::Restore();
        MainState::state = MainState::State::Ingame;
    }
    ~BarTest() override { MainState::Restore(); }

    bool Lost() const { return MainState::state == MainState::State::GameOver; }
    float Fill() const { return image.fillAmount; }
    // Steps until the three-second full-bar wait has begun (the bar is full).
    void StepUntilFull() {
        for (int i = 0; i < 1000 && !(Fill() == 1.f && timer.timer == 0.f); ++i) driver.Step();
        ASSERT_EQ(Fill(), 1.f);
    }
};

TEST_F(BarTest, FillsOverTheFillTimeHoldsFullForThreeSecondsThenEmptiesAtAConstantRate) {
    image.fillAmount = 0.7f;
    timer.TimerGo(10.f);  // before any frame: the first step adds no time
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.duration, 10.f);
    EXPECT_EQ(Fill(), 0.f);
    driver.Step(30);
    EXPECT_NEAR(Fill(), 0.5f, 1e-5f);
    EXPECT_NEAR(timer.timer, 0.5f, 1e-5f);

    StepUntilFull();
    driver.Step(179);
    EXPECT_EQ(Fill(), 1.f);
    EXPECT_EQ(timer.timer, 0.f);
    driver.Step();  // the wait is over and the first countdown step runs
    EXPECT_LT(Fill(), 1.f);

    driver.StepSeconds(5.0 - 1.0 / 60);
    EXPECT_NEAR(timer.timer, 5.f, 1e-4f);
    EXPECT_NEAR(Fill(), 0.5f, 1e-5f);
    EXPECT_FALSE(Lost());
}

TEST_F(BarTest, WithNoFillTimeTheBarIsFullAtOnceAndTheCountdownStartsThreeSecondsLater) {
    timer.durationIn = 0.f;
    driver.Step();
    timer.TimerGo(10.f);
    EXPECT_EQ(Fill(), 1.f);
    driver.Step(179);
    EXPECT_EQ(Fill(), 1.f);
    EXPECT_EQ(timer.timer, 0.f);
    driver.Step();
    EXPECT_NEAR(timer.timer, 1.f / 60, 1e-6f);
    EXPECT_LT(Fill(), 1.f);
}

TEST_F(BarTest, TheLossIsDeclaredTheFrameAfterTheTimeIsUpThroughTheLoseScreen) {
    timer.durationIn = 0.f;
    timer.TimerGo(2.f);
    int frames = 0;
    while (timer.timer < timer.duration && frames < 1000) {
        driver.Step();
        ++frames;
        ASSERT_FALSE(Lost()) << "frame " << frames;
    }
    EXPECT_NEAR(frames, 180 + 120, 1);
    EXPECT_EQ(Fill(), 0.f);  // shown empty for one frame
    EXPECT_TRUE(timer.running);
    driver.Step();
    EXPECT_TRUE(Lost());
    EXPECT_TRUE(rules.isGameOver);
    EXPECT_FALSE(timer.running);
    EXPECT_FALSE(timer.IsTaskRunning(timer.timeRun));
}

TEST_F(BarTest, StarsFollowTheShareOfTheLimitUsedInTheCountdown) {
    timer.durationIn = 0.f;
    timer.TimerGo(100.f);
    driver.StepSeconds(3.0);
    // Each sample is a frame's time past the round figure.
    const std::pair<double, int> samples[] = {{79.0, 3}, {85.0, 2}, {89.0, 2}, {91.0, 1}};
    double at = 0.0;
    for (const auto& [seconds, stars] : samples) {
        driver.StepSeconds(seconds - at);
        at = seconds;
        EXPECT_EQ(timer.GetStar(), stars) << timer.timer << " s of 100";
    }
}

TEST_F(BarTest, StarThresholdsSitAtEightyAndNinetyPercentInclusiveOfTheLowerRating) {
    timer.duration = 100.f;
    const std::pair<float, int> cases[] = {{0.f, 3},  {79.9f, 3}, {80.f, 2}, {89.9f, 2},
                                           {90.f, 1}, {100.f, 1}, {130.f, 1}};
    for (const auto& [elapsed, stars] : cases) {
        timer.timer = elapsed;
        EXPECT_EQ(timer.GetStar(), stars) << elapsed << " s of 100";
    }
}

TEST_F(BarTest, PauseFreezesTheFillingAndTheCountdownWhichResumeWhereTheyStopped) {
    timer.TimerGo(10.f);
    driver.Step(30);
    Time::SetTimeScale(0.f);
    driver.Step();
    const float filling = Fill();
    driver.StepSeconds(10.0);
    EXPECT_EQ(Fill(), filling);
    EXPECT_NEAR(timer.timer, 0.5f, 1e-5f);
    Time::SetTimeScale(1.f);

    StepUntilFull();
    driver.StepSeconds(3.0 + 2.0);
    Time::SetTimeScale(0.f);
    driver.Step();
    const float counted = timer.timer;
    const float shown = Fill();
    driver.StepSeconds(20.0);
    EXPECT_EQ(timer.timer, counted);
    EXPECT_EQ(Fill(), shown);
    Time::SetTimeScale(1.f);
    driver.StepSeconds(1.0);
    EXPECT_NEAR(timer.timer, counted + 1.f, 1e-4f);
    EXPECT_FALSE(Lost());
}

TEST_F(BarTest, PauseAlsoHoldsTheThreeSecondFullBarWait) {
    timer.durationIn = 0.f;
    timer.TimerGo(10.f);
    driver.Step(60);
    Time::SetTimeScale(0.f);
    driver.StepSeconds(10.0);
    EXPECT_EQ(Fill(), 1.f);
    EXPECT_EQ(timer.timer, 0.f);
    Time::SetTimeScale(1.f);
    driver.Step(119);  // 180 frames of running time less one
    EXPECT_EQ(Fill(), 1.f);
    driver.Step();
    EXPECT_LT(Fill(), 1.f);
}

TEST_F(BarTest, HeldByATestTheCountdownStandsStillPastTheLimitAndCountsOnOnceLetGo) {
    timer.durationIn = 0.f;
    timer.TimerGo(5.f);
    driver.StepSeconds(3.0 + 2.0);
    timer.held = true;
    const float counted = timer.timer;
    const float shown = Fill();
    driver.StepSeconds(30.0);  // six times the limit
    EXPECT_EQ(timer.timer, counted);
    EXPECT_EQ(Fill(), shown);
    EXPECT_FALSE(Lost());
    EXPECT_TRUE(timer.IsTaskRunning(timer.timeRun));

    timer.held = false;
    driver.StepSeconds(1.0);
    EXPECT_NEAR(timer.timer, counted + 1.f, 1e-4f);
    driver.StepSeconds(5.0 - counted);
    EXPECT_TRUE(Lost());
}

TEST_F(BarTest, StoppingFromOutsideKeepsRunningTrueAndTheBarWhereItWasUntilReset) {
    timer.durationIn = 0.f;
    timer.TimerGo(5.f);
    driver.StepSeconds(3.0 + 2.0);
    timer.StopTimer();
    EXPECT_TRUE(timer.running);
    const float shown = Fill();
    const float counted = timer.timer;
    driver.StepSeconds(10.0);  // well past the limit
    EXPECT_FALSE(Lost());
    EXPECT_EQ(Fill(), shown);
    EXPECT_EQ(timer.timer, counted);
    EXPECT_EQ(timer.GetStar(), 3);  // the win test reads the stopped timer

    timer.StopTimer();  // the screen reset stops it again: nothing happens
    timer.Reset();
    EXPECT_EQ(Fill(), 0.f);
    EXPECT_TRUE(timer.running);

    timer.TimerGo(4.f);  // the next level starts over
    EXPECT_EQ(timer.timer, 0.f);
    EXPECT_EQ(timer.duration, 4.f);
    driver.Step(180);
    EXPECT_LT(Fill(), 1.f);
    driver.StepSeconds(4.0 + 1.0 / 30);
    EXPECT_TRUE(Lost());
}

}  // namespace
}  // namespace game
