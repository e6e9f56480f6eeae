// The win and lose screens on the real scene: what ending a level does and in which frame,
// the star sequence, unlocking, and the ways on from each screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/services/AdsSdk.h"
#include "level/GameDefine.h"
#include "tests/flow/FlowScene.h"

namespace {

using engine::Time;
using game::GameDefine;
using game::MainState;
using game::Settings;
using game::TypeAudio;
using State = game::MainState::State;
using Flow = game::test::FlowScene;

// Events are seen only between frames, so a measured time can be late by up to this much.
constexpr double kFrame = engine::HeadlessDriver::kStep;

struct ResultScreenTest : ::testing::Test {
    Flow flow;
    // A level on screen with its tiles in, as the board rules see it when a level ends.
    void PlayLevel(int level) {
        // The level number is stored before the reset so that whatever the reset sets up can read
        // it.
        Settings::SetLevel(level);
        flow.canvas->Reset(true);
        // The state is set directly, skipping the home screen and its fade.
        MainState::state = State::Ingame;
        flow.WaitForGate();
        // Forgets the sounds made so far, so PlayTimes reports only those that follow the level's
        // end.
        flow.world.audio.ClearPlays();
    }
    bool StarShown(const game::StarControl* star) const { return star->starObj->activeSelf(); }
    // Each shown star adds 1, giving 0 to 3.
    int StarsShown() const {
        return StarShown(flow.win().star1) + StarShown(flow.win().star2) +
               StarShown(flow.win().star3);
    }
};

TEST_F(ResultScreenTest, WinningEndsTheLevelAndUnlocksTheNextInTheSameFrameThenSlidesIn) {
    PlayLevel(1);
    // The handle is copied before the win, so the check below asks about this very task and not
    // about one started later.
    const engine::TaskHandle timerTask = flow.timer().timeRun;
    // No frame is stepped between this call and the checks below, so all they look at must happen
    // inside the call.
    flow.win().GameWin(3);

    EXPECT_EQ(MainState::state, State::GameOver);
    EXPECT_EQ(flow.OnScreen(), Flow::kWon);
    EXPECT_EQ(flow.win().numberStar, 3);
    EXPECT_EQ(StarsShown(), 0);
    EXPECT_FALSE(flow.timer().IsTaskRunning(timerTask));
    EXPECT_EQ(Settings::GetMaxLevel(), 2);
    ASSERT_EQ(flow.PlayTimes(TypeAudio::SoundWin).size(), 1u);
    // This is the win screen's own gate, separate from MainState::allowButton.
    EXPECT_FALSE(flow.win().allowButton);

    // Slides down from above the screen for 0.8 s, the stars coming only after it.
    const double start = Time::realtimeSinceStartup();
    // Ends only when the position equals the centre exactly, so the slide must land on it and not
    // just near it; the 1 s limit keeps a stuck slide from looping forever.
    while (flow.win().rec->anchoredPosition != GameDefine::posCenter) {
        ASSERT_LT(Time::realtimeSinceStartup() - start, 1.0);
        EXPECT_EQ(StarsShown(), 0);
        flow.driver.Step();
    }
    EXPECT_NEAR(Time::realtimeSinceStartup() - start, 0.8, kFrame + 1e-6);
    flow.WaitForWinButtons();
    EXPECT_EQ(StarsShown(), 3);
}

TEST_F(ResultScreenTest, StarsComeOneByOneWithTheirSoundsAndTheButtonsOpenWithTheLastSound) {
    for (const int stars : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        PlayLevel(1);
        flow.win().GameWin(stars);
        // Moments (unscaled s) at which each star appeared and the buttons opened.
        std::vector<double> shown;
        // 0.0 stands for not opened yet.
        double opened = 0.0;
        // At most 240 frames, or 4 s, in case the buttons never open.
        for (int i = 0; i < 60 * 4 && opened == 0.0; ++i) {
            flow.driver.Step();
            // Records at most one star per frame, so two stars appearing together would give the
            // second a time one frame late and fail the comparison with its sound.
            if (StarsShown() > static_cast<int>(shown.size())) {
                shown.push_back(Time::realtimeSinceStartup());
            }
            if (flow.win().allowButton) opened = Time::realtimeSinceStartup();
        }
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(stars));
        ASSERT_NE(opened, 0.0);
        const std::vector<double> sounds = flow.PlayTimes(TypeAudio::SoundStar);
        ASSERT_EQ(sounds.size(), static_cast<std::size_t>(stars));
        // Each sound 0.3 s after its star, the next star with it; the buttons with the last.
        for (int k = 0; k < stars; ++k) {
            // With three stars and the first at t, the sounds fall near t + 0.3, t + 0.6 and t +
            // 0.9, and the buttons open with the last. Each wait may run over by one frame.
            EXPECT_GE(sounds[k] - shown[k], 0.3 - 1e-6);
            EXPECT_LE(sounds[k] - shown[k], 0.3 + kFrame + 1e-6);
            if (k + 1 < stars) {
                // Exact equality is intended: both times must come from the same frame.
                EXPECT_EQ(shown[k + 1], sounds[k]);
            }
        }
        EXPECT_EQ(opened, sounds.back());
        // Each shown star has grown from nothing to its full size.
        flow.driver.StepSeconds(0.9);
        for (const game::StarControl* star :
             {flow.win().star1, flow.win().star2, flow.win().star3}) {
            // With a rating below three the remaining stars stay hidden and have no size to check.
            if (!StarShown(star)) continue;
            EXPECT_NEAR(star->starObj->localScale().x, 1.f, 0.02f);
        }
        // Goes home without the fade, so the next round starts from a cleared win screen; a star
        // left showing would be counted at once.
        flow.win().MidleHome();
    }
}

TEST_F(ResultScreenTest, WinButtonsIgnoreTapsUntilTheStarsHaveCome) {
    PlayLevel(4);
    flow.win().GameWin(3);
    // The slide takes 0.8 s and three stars about 0.9 s more, so the gate is still shut at 1.2 s.
    flow.driver.StepSeconds(1.2);  // slid in, stars still coming
    ASSERT_FALSE(flow.win().allowButton);
    // The handlers are called directly, so the refusal has to come from the handlers themselves.
    flow.win().ContinueButton();
    flow.win().HomeButton();
    EXPECT_FALSE(flow.fader().image->enabled());
    flow.driver.Step(5);
    EXPECT_EQ(MainState::state, State::GameOver);
    // A continue that got through would have made this 5.
    EXPECT_EQ(Settings::GetLevel(), 4);
}

TEST_F(ResultScreenTest, OnlyWinningTheHighestUnlockedLevelBelowTwoHundredUnlocksTheNext) {
    struct Case {
        int level, maxLevel, expected;
    };
    // Winning 5 with 5 unlocked opens 6; winning 3 with 5 unlocked changes nothing; 199 opens 200;
    // 200 is the cap and opens nothing.
    for (const Case c : {Case{5, 5, 6}, Case{3, 5, 5}, Case{199, 199, 200}, Case{200, 200, 200}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.maxLevel));
        // Stored before the level starts, because the win compares the level played with it.
        Settings::SetMaxLevel(c.maxLevel);
        PlayLevel(c.level);
        flow.win().GameWin(1);
        EXPECT_EQ(Settings::GetMaxLevel(), c.expected);
        flow.win().MidleHome();
    }
}

TEST_F(ResultScreenTest, ContinueAfterTheStarsPlaysTheNextLevelUnderTheFade) {
    PlayLevel(6);
    flow.win().GameWin(2);
    flow.WaitForWinButtons();
    // Set to 0 so that the 3 checked below can only come from a refill.
    flow.inGame().findInt = 0;  // used up in the level just won
    flow.win().ContinueButton();
    flow.ExpectChangeUnderCover([&] { return MainState::state == State::Ingame; });
    EXPECT_EQ(Settings::GetLevel(), 7);
    EXPECT_EQ(flow.OnScreen(), Flow::kPlaying);
    EXPECT_EQ(flow.win().lvText->text, "L E V E L  7");
    EXPECT_EQ(flow.rules().number, 0);
    EXPECT_FALSE(flow.rules().isGameOver);
    EXPECT_EQ(flow.inGame().findInt, 3);
    EXPECT_TRUE(flow.timer().running);
    // The win screen is parked again with its gate shut and its rating cleared.
    EXPECT_EQ(flow.win().rec->anchoredPosition, GameDefine::posTop);
    // A gate left open would let the next win's buttons act before its stars have come.
    EXPECT_FALSE(flow.win().allowButton);
    EXPECT_EQ(flow.win().numberStar, 0);
}

TEST_F(ResultScreenTest, ASecondTapDuringTheFadeNeitherSkipsALevelNorGoesHomeToo) {
    PlayLevel(6);
    flow.win().GameWin(3);
    flow.WaitForWinButtons();
    flow.win().ContinueButton();
    // The first tap already leads from 6 to 7; if this one counted too, the level would end up at
    // 8.
    flow.win().ContinueButton();
    flow.win().HomeButton();
    flow.ExpectChangeUnderCover([&] { return MainState::state == State::Ingame; });
    // Leaves time for a second fade, had one been queued, to finish and show its effect.
    flow.driver.StepSeconds(2.0);
    EXPECT_EQ(Settings::GetLevel(), 7);
    EXPECT_EQ(MainState::state, State::Ingame);
}

TEST_F(ResultScreenTest, ContinueAfterLevelTwoHundredPlaysTwoHundredAndOneWithoutUnlockingIt) {
    Settings::SetMaxLevel(200);
    PlayLevel(200);
    flow.win().GameWin(3);
    flow.WaitForWinButtons();
    flow.win().ContinueButton();
    flow.FinishFade();
    // The level played may pass the cap while the highest unlocked level stays at 200.
    EXPECT_EQ(Settings::GetLevel(), 201);
    EXPECT_EQ(Settings::GetMaxLevel(), 200);
    EXPECT_EQ(MainState::state, State::Ingame);
    EXPECT_EQ(flow.win().lvText->text, "L E V E L  201");
    EXPECT_EQ(flow.timer().duration, 100.f);
}

TEST_F(ResultScreenTest, HomeAfterTheStarsReturnsHomeUnderTheFade) {
    PlayLevel(2);
    flow.win().GameWin(1);
    flow.WaitForWinButtons();
    flow.win().HomeButton();
    flow.ExpectChangeUnderCover([&] { return MainState::state == State::Home; });
    EXPECT_EQ(flow.OnScreen(), Flow::kHome);
    // Going home does not move on to the next level, unlike the continue button.
    EXPECT_EQ(Settings::GetLevel(), 2);
    EXPECT_FALSE(flow.timer().IsTaskRunning(flow.timer().timeRun));
}

TEST_F(ResultScreenTest, AWonLevelIsNeverLostAfterwardsWhenItsTimeWouldHaveRunOut) {
    PlayLevel(200);  // 100 s
    flow.win().GameWin(1);
    // Steps past the moment the time would have run out: the timer's durationIn, 3 s more, the 100
    // s of play and 1 s to spare.
    flow.driver.StepSeconds(flow.timer().durationIn + 3.0 + 100.0 + 1.0);
    EXPECT_EQ(MainState::state, State::GameOver);
    EXPECT_FALSE(Flow::Shown(flow.lost()));
    EXPECT_TRUE(flow.PlayTimes(TypeAudio::SoundLose).empty());
}

TEST_F(ResultScreenTest, RunningOutOfTimeShowsTheLoseScreenAndStoresNothing) {
    PlayLevel(200);
    // Taken after PlayLevel has stored the level number, so any difference later comes from the
    // loss alone.
    const std::map<std::string, int> before = flow.Stored();
    // The limit of 7200 frames is 120 s, enough for 100 s of play and the lead-in. The loop stops
    // in the frame that ends the level, so the checks below see that same frame.
    for (int i = 0; i < 60 * 120 && MainState::state == State::Ingame; ++i) flow.driver.Step();
    ASSERT_EQ(MainState::state, State::GameOver);

    EXPECT_EQ(flow.OnScreen(), Flow::kLost);
    EXPECT_TRUE(flow.rules().isGameOver);
    EXPECT_EQ(flow.PlayTimes(TypeAudio::SoundLose).size(), 1u);
    EXPECT_TRUE(flow.PlayTimes(TypeAudio::SoundWin).empty());
    EXPECT_EQ(flow.Stored(), before);
    // Slides down in 0.5 s; its buttons need no wait.
    const double start = Time::realtimeSinceStartup();
    while (flow.lost().rec->anchoredPosition != GameDefine::posCenter) {
        ASSERT_LT(Time::realtimeSinceStartup() - start, 1.0);
        flow.driver.Step();
    }
    EXPECT_NEAR(Time::realtimeSinceStartup() - start, 0.5, kFrame + 1e-6);
}

TEST_F(ResultScreenTest, TheWayOnFromTheLoseScreenSwellsGentlyWhileTheScreenIsUp) {
    PlayLevel(200);
    for (int i = 0; i < 60 * 120 && MainState::state == State::Ingame; ++i) flow.driver.Step();
    ASSERT_EQ(MainState::state, State::GameOver);
    engine::Node* card = flow.lost().rec->node();
    engine::Node* pulse = card->FindChild("TryAgainPulse");
    ASSERT_NE(pulse, nullptr);
    // Both start values lie outside the expected range, so the first sample replaces them.
    float lowest = 2.f;
    float highest = 0.f;
    // 150 frames are 2.5 s and include the 0.5 s slide.
    for (int i = 0; i < 150; ++i) {
        flow.driver.Step();
        lowest = std::min(lowest, pulse->localScale().x);
        highest = std::max(highest, pulse->localScale().x);
    }
    EXPECT_GT(highest, 1.04f);
    EXPECT_LE(highest, 1.05f + 1e-5f);
    EXPECT_LT(lowest, 1.01f) << "it comes back down";
    // The swelling sits on the parent node, so it and the tap zoom multiply instead of overwriting
    // each other.
    EXPECT_EQ(pulse->FindChild("TryAgainButton")->localScale(), glm::vec3(1.f))
        << "the button's own scale is left to its tap zoom";
}

TEST_F(ResultScreenTest, TryAgainReplaysTheSameLevelAfreshEvenWhileTheScreenSlidesIn) {
    PlayLevel(9);
    // Below the full count, so the 3 expected later shows a refill.
    flow.inGame().renewInt = 1;
    flow.lost().GameOver();
    flow.driver.Step();
    // Makes sure the slide is still under way when the button is pressed.
    ASSERT_NE(flow.lost().rec->anchoredPosition, GameDefine::posCenter);
    flow.lost().TryAgainButton();
    flow.ExpectChangeUnderCover([&] { return MainState::state == State::Ingame; });
    EXPECT_EQ(Settings::GetLevel(), 9);
    EXPECT_EQ(flow.OnScreen(), Flow::kPlaying);
    EXPECT_FALSE(flow.rules().isGameOver);
    EXPECT_EQ(flow.rules().number, 0);
    EXPECT_EQ(flow.inGame().renewInt, 3);
    EXPECT_TRUE(flow.timer().running);
    // The interrupted slide must not go on moving the screen after the reset has parked it.
    EXPECT_EQ(flow.lost().rec->anchoredPosition, GameDefine::posTop);
}

TEST_F(ResultScreenTest, HomeFromTheLoseScreenReturnsHomeUnderTheFade) {
    PlayLevel(9);
    flow.lost().GameOver();
    // Called in the same frame as the loss: unlike the win screen, this one has no gate to wait
    // for.
    flow.lost().HomeButton();
    flow.ExpectChangeUnderCover([&] { return MainState::state == State::Home; });
    EXPECT_EQ(flow.OnScreen(), Flow::kHome);
    EXPECT_FALSE(flow.rules().isGameOver);
}

TEST_F(ResultScreenTest, EachWinAndEachLossShowsTheLoadedInterstitialOnceAndAsksForANewOne) {
    game::AdsController& ads = *game::AdsController::Instance();
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "win" : "loss");
        PlayLevel(200);
        // Waits out the load delay with 0.1 s to spare, so the interstitial is ready before the
        // level ends.
        flow.driver.StepSeconds(engine::AdsSdk::loadDelay() + 0.1);
        ASSERT_TRUE(ads.interstitial && ads.interstitial->IsLoaded());
        // Ids rise by one with each request, so comparing them counts the requests made.
        const uint64_t ready = ads.interstitial->id();
        if (won) {
            flow.win().GameWin(2);
        } else {
            // The loss comes from the clock running out rather than from a direct call, so the
            // whole path to the ad is covered.
            for (int i = 0; i < 60 * 120 && MainState::state == State::Ingame; ++i) {
                flow.driver.Step();
            }
            ASSERT_EQ(MainState::state, State::GameOver);
        }
        EXPECT_EQ(engine::AdsSdk::interstitialOnScreen(), ready);
        // Exactly one replacement: a second request would have replaced the new one too.
        ASSERT_TRUE(ads.interstitial);
        EXPECT_EQ(ads.interstitial->id(), ready + 1);
        EXPECT_TRUE(ads.interstitial->isLoading());
        // Three more seconds give a late extra request the chance to show up as a higher id.
        flow.driver.StepSeconds(3.0);
        EXPECT_EQ(ads.interstitial->id(), ready + 1);
        // Clears the result screen, then steps through the card's full showing time so that the
        // next round does not begin under it.
        flow.canvas->Reset(false);
        flow.driver.StepSeconds(engine::AdsSdk::kDefaultInterstitialSeconds);  // the card closes
    }
}

TEST_F(ResultScreenTest, AnInterstitialStillLoadingIsNotShownButReplaced) {
    game::AdsController& ads = *game::AdsController::Instance();
    PlayLevel(3);
    // The wait inside PlayLevel may have let the first interstitial finish loading, so another
    // reset requests a new one and no frame is stepped before the win.
    flow.canvas->Reset(true);  // a fresh interstitial, still loading
    MainState::state = State::Ingame;
    ASSERT_TRUE(ads.interstitial && ads.interstitial->isLoading());
    const uint64_t loading = ads.interstitial->id();
    flow.win().GameWin(1);
    // An id of 0 means that no interstitial is on screen.
    EXPECT_EQ(engine::AdsSdk::interstitialOnScreen(), 0u);
    EXPECT_EQ(ads.interstitial->id(), loading + 1);
}

TEST_F(ResultScreenTest, TheBackKeyWhileTheInterstitialIsUpClosesTheCardAndNothingElse) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "win" : "loss");
        PlayLevel(5);
        flow.driver.StepSeconds(engine::AdsSdk::loadDelay() + 0.1);
        if (won) {
            flow.win().GameWin(2);
        } else {
            flow.lost().GameOver();
        }
        ASSERT_NE(engine::AdsSdk::interstitialOnScreen(), 0u);
        // Remembers which result screen is up, so one check serves both the win and the loss.
        const Flow::Screens card = flow.OnScreen();

        // The card takes this first press, and the game must not see it as well.
        flow.driver.PressBack();
        EXPECT_EQ(engine::AdsSdk::interstitialOnScreen(), 0u);
        // The result screen stays, with no fade towards home under the closed card.
        flow.driver.StepSeconds(1.0);
        EXPECT_EQ(MainState::state, State::GameOver);
        EXPECT_EQ(flow.OnScreen(), card);
        // A fade still running here would mean that the press had reached the game too.
        EXPECT_FALSE(flow.fader().image->enabled());

        // With the card gone the back key is the game's again.
        flow.driver.PressBack();
        flow.ExpectChangeUnderCover([&] { return MainState::state == State::Home; });
        EXPECT_EQ(flow.OnScreen(), Flow::kHome);
    }
}

}  // namespace
