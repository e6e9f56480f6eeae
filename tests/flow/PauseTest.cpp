// The pause screen on the real scene: the gate, frozen scaled time, and the three ways out,
// each restoring the time scale before anything else happens.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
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

    static engine::Node* Named(engine::Node& n, const std::string& name) {
        if (n.name() == name) return &n;
        for (std::size_t i = 0; i < n.childCount(); ++i) {
            if (engine::Node* found = Named(n.child(i), name)) return found;
        }
        return nullptr;
    }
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
    EXPECT_TRUE(flow.fader().image->enabled());  // a fade that changes nothing
    flow.FinishFade();
    EXPECT_EQ(flow.OnScreen(), Flow::kPaused);
    EXPECT_EQ(MainState::state, State::Ingame);
    EXPECT_EQ(Time::timeScale(), 0.f);
}

TEST_F(PauseTest, BackKeyDuringTheResumeFadeEndsPausedWithThePauseButtonsAnswering) {
    PauseLevel(3);
    engine::Node& resume = *Named(*flow.pause().node(), "ResumeButton");
    flow.driver.TapWidget(resume);
    flow.driver.StepSeconds(0.15);  // the button has acted: the resume fade darkens
    ASSERT_TRUE(flow.fader().image->enabled());
    flow.driver.PressBack();  // play is about to come back: the back key pauses it
    flow.FinishFade();
    flow.driver.Step(30);
    EXPECT_EQ(flow.OnScreen(), Flow::kPaused);
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(flow.rules().isPause);
    // The pause screen came back afresh, so its resume button takes the next tap.
    flow.driver.TapWidget(resume);
    flow.driver.StepSeconds(0.15);
    flow.FinishFade();
    EXPECT_EQ(flow.OnScreen(), Flow::kPlaying);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

// The pause's middle step, in what the screen may have become since it was asked for.
struct PauseStep {
    const char* name;
    void (*before)(Flow&);  // what happened while the screen darkened
    bool pauses;
    friend void PrintTo(const PauseStep& p, std::ostream* os) { *os << p.name; }
};

class PauseStepTest : public PauseTest, public ::testing::WithParamInterface<PauseStep> {};

TEST_P(PauseStepTest, PausesOnlyTheLevelStillInPlay) {
    PlayLevel(3);
    GetParam().before(flow);
    const State state = MainState::state;
    flow.pause().Midle();
    EXPECT_EQ(flow.rules().isPause, GetParam().pauses);
    EXPECT_EQ(Time::timeScale(), GetParam().pauses ? 0.f : 1.f);
    EXPECT_EQ(Flow::Shown(flow.pause()), GetParam().pauses);
    EXPECT_EQ(MainState::state, state);
}

INSTANTIATE_TEST_SUITE_P(
    Pause, PauseStepTest,
    ::testing::Values(PauseStep{"InPlay", [](Flow&) {}, true},
                      PauseStep{"LevelLost", [](Flow& f) { f.lost().GameOver(); }, false},
                      PauseStep{"Restarted", [](Flow& f) { f.pause().MidleRestart(); }, false},
                      PauseStep{"WentHome", [](Flow& f) { f.pause().MidleHome(); }, false}),
    [](const ::testing::TestParamInfo<PauseStep>& info) { return std::string(info.param.name); });

}  // namespace
