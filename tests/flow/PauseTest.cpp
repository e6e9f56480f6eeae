// The pause screen on the real scene: the gate, frozen scaled time, and the three ways out,
// each restoring the time scale before anything else happens.
#include <gtest/gtest.h>

#include <vector>

#include "tests/flow/FlowScene.h"

namespace {

using engine::Time;
using game::MainState;
using game::Settings;
using State = game::MainState::State;
using Flow = game::test::FlowScene;

// Notes the time scale at the moment the pause panel is hidden: the ways out hide it in
// their reset or right after restoring the time, so it tells which came first.
struct TimeScaleAtHide : engine::Component {
    std::vector<float> seen;
    void OnDisable() override { seen.push_back(Time::timeScale()); }
};

struct PauseTest : ::testing::Test {
    Flow flow;
    TimeScaleAtHide* spy = nullptr;

    // A level with its tiles in and its countdown running.
    void PlayLevel(int level) {
        Settings::SetLevel(level);
        flow.canvas->Reset(true);
        MainState::state = State::Ingame;
        flow.WaitForGate();
        flow.driver.StepSeconds(flow.timer().durationIn + 3.5);
    }
    // The same, then paused through the pause button's handler.
    void PauseLevel(int level) {
        PlayLevel(level);
        spy = &flow.pause().node()->AddComponent<TimeScaleAtHide>();
        flow.scene.Awaken();
        flow.pause().PauseGame();
        flow.FinishFade();
        ASSERT_EQ(flow.OnScreen(), Flow::kPaused);
    }
};

TEST_F(PauseTest, PauseDuringTheEntryAnimationDoesNothingAndAfterwardsFreezesTheGame) {
    Settings::SetLevel(2);
    flow.canvas->Reset(true);
    MainState::state = State::Ingame;
    ASSERT_FALSE(MainState::allowButton);
    flow.pause().PauseGame();
    EXPECT_FALSE(flow.fader().image->enabled());
    flow.driver.Step(10);
    EXPECT_EQ(flow.OnScreen(), Flow::kPlaying);
    EXPECT_EQ(Time::timeScale(), 1.f);

    flow.WaitForGate();
    flow.driver.StepSeconds(flow.timer().durationIn + 3.5);  // into the countdown
    flow.pause().PauseGame();
    flow.ExpectChangeUnderCover([&] { return Flow::Shown(flow.pause()); });
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(flow.rules().isPause);
    EXPECT_EQ(MainState::state, State::Ingame);
    // The level's time stands still while the pause screen is up.
    const float left = flow.timer().timer;
    flow.driver.StepSeconds(2.0);
    EXPECT_EQ(flow.timer().timer, left);
    EXPECT_TRUE(flow.timer().running);
}

TEST_F(PauseTest, ResumeRestoresTheTimeAndHidesThePanelUnderTheFade) {
    PauseLevel(3);
    flow.pause().UnPause();  // the fade runs on unscaled time although the game is frozen
    flow.ExpectChangeUnderCover([&] { return !Flow::Shown(flow.pause()); });
    EXPECT_EQ(spy->seen, std::vector<float>{1.f});
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(flow.rules().isPause);
    EXPECT_EQ(flow.OnScreen(), Flow::kPlaying);
    const float before = flow.timer().timer;
    flow.driver.StepSeconds(0.5);
    EXPECT_GT(flow.timer().timer, before);
}

TEST_F(PauseTest, HomeRestoresTheTimeBeforeTheResetAndEndsAtTheHomeScreen) {
    PauseLevel(3);
    flow.pause().GoHome();
    flow.ExpectChangeUnderCover([&] { return MainState::state == State::Home; });
    EXPECT_EQ(spy->seen, std::vector<float>{1.f});
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(flow.OnScreen(), Flow::kHome);
    EXPECT_FALSE(flow.rules().isPause);
    EXPECT_FALSE(MainState::allowButton);
    EXPECT_FALSE(flow.timer().IsTaskRunning(flow.timer().timeRun));
}

TEST_F(PauseTest, RestartReplaysTheSameLevelWithFullCountersAndAFreshTimer) {
    PauseLevel(5);
    flow.inGame().findInt = 0;
    flow.inGame().renewInt = 2;
    const engine::TaskHandle oldTimer = flow.timer().timeRun;
    flow.pause().Restart();
    flow.ExpectChangeUnderCover([&] { return !Flow::Shown(flow.pause()); });
    EXPECT_EQ(spy->seen, std::vector<float>{1.f});
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(MainState::state, State::Ingame);
    EXPECT_EQ(flow.OnScreen(), Flow::kPlaying);
    EXPECT_EQ(Settings::GetLevel(), 5);
    EXPECT_EQ(flow.win().lvText->text, "L E V E L  5");
    EXPECT_EQ(flow.inGame().findInt, 3);
    EXPECT_EQ(flow.inGame().renewInt, 3);
    EXPECT_FALSE(flow.rules().isPause);
    EXPECT_EQ(flow.rules().number, 0);
    EXPECT_FALSE(flow.timer().IsTaskRunning(oldTimer));
    EXPECT_TRUE(flow.timer().IsTaskRunning(flow.timer().timeRun));
    // A fresh level: the gate opens again only when the new tiles are in.
    EXPECT_FALSE(MainState::allowButton);
    flow.WaitForGate();
}

TEST_F(PauseTest, BackKeyWhilePausedPausesAgainInsteadOfLeaving) {
    PauseLevel(3);
    flow.driver.PressBack();
    flow.FinishFade();
    EXPECT_EQ(flow.OnScreen(), Flow::kPaused);
    EXPECT_EQ(MainState::state, State::Ingame);
    EXPECT_EQ(Time::timeScale(), 0.f);
}

}  // namespace
