// Screen changes on the real scene: start-up, home, selection, the level start, continue, the
// back key on every screen, the store links and quitting, and what the store holds afterwards.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/render/TextMesh.h"
#include "engine/services/AdsSdk.h"
#include "flow/StoreLinks.h"
#include "level/GameDefine.h"
#include "tests/flow/FlowScene.h"

namespace {

using game::MainState;
using game::Settings;
using game::TypeAudio;
using State = game::MainState::State;
using Flow = game::test::FlowScene;

// Drives the real scene through the calls its buttons make and the back key, and compares the
// visible screen, the state value and the stored entries. The fixture holds one FlowScene, and the
// framework builds a new fixture for each test, so no test inherits another's screen. Most checks
// follow one path: ask for a change, step the driver until the fade covers the picture, see the
// change happen there, then look at the resulting screen. Play has a further condition, because
// the gate, allowButton, stays closed until the tiles have come in; tests that need it open call
// WaitForGate first.
struct ScreenFlowTest : ::testing::Test {
    Flow flow;
};

TEST_F(ScreenFlowTest, StartsAtHomeWithEveryOtherScreenHiddenAndTheGateClosed) {
    EXPECT_EQ(MainState::state, State::Home);
    EXPECT_EQ(flow.OnScreen(), Flow::kHome);
    EXPECT_FALSE(MainState::allowButton);
    EXPECT_FALSE(flow.fader().image->enabled());
    EXPECT_FALSE(flow.timer().running);
    // Both result panels are active objects of the scene from the start, so their resting place at
    // posTop is checked as well as the visible screen.
    EXPECT_EQ(flow.win().rec->anchoredPosition, game::GameDefine::posTop);
    EXPECT_EQ(flow.lost().rec->anchoredPosition, game::GameDefine::posTop);
}

TEST_F(ScreenFlowTest, PlayButtonClicksAndSwitchesToTheSelectionScreenUnderTheFade) {
    flow.home().StartPlayGame();
    EXPECT_EQ(flow.PlayTimes(TypeAudio::SoundClick).size(), 1u);
    flow.ExpectChangeUnderCover([&] { return MainState::state == State::Select; });
    EXPECT_EQ(flow.OnScreen(), Flow::kSelect);
}

TEST_F(ScreenFlowTest, LevelCellStoresItsLevelAtOnceAndStartsItUnderTheFade) {
    flow.home().StartPlayGame();
    flow.FinishFade();
    flow.home().StartPlayLevel(3);
    EXPECT_EQ(Settings::GetLevel(), 3);
    // The two effects come at different times: level 3 is in the store as soon as the cell is
    // tapped, but the state stays Select until the fade reaches its middle step.
    EXPECT_EQ(MainState::state, State::Select);
    flow.ExpectChangeUnderCover([&] { return MainState::state == State::Ingame; });

    EXPECT_EQ(flow.OnScreen(), Flow::kPlaying);
    EXPECT_EQ(flow.win().lvText->text, "L E V E L  3");
    EXPECT_EQ(flow.lost().lvText->text, "L E V E L  3");
    EXPECT_EQ(flow.board->levelText->text, "level 3");
    EXPECT_EQ(flow.rules().checkType, 3);
    // The time runs from the level start, while the tiles are still coming in.
    EXPECT_TRUE(flow.timer().running);
    // The limit is computed from the level number, so it is compared with GetTime for level 3 and
    // not with a fixed number of seconds.
    EXPECT_EQ(flow.timer().duration, game::StartGameScript::GetTime(3.f));
    EXPECT_FALSE(MainState::allowButton);
    flow.WaitForGate();
}

TEST_F(ScreenFlowTest, ContinueOnTheHomeScreenPlaysTheHighestUnlockedLevel) {
    Settings::SetMaxLevel(7);
    // The two stored numbers differ on purpose: ending with level 7 shows that Continue reads the
    // highest unlocked level and overwrites the last played one.
    Settings::SetLevel(3);  // played last
    flow.home().ContinueClick();
    EXPECT_EQ(Settings::GetLevel(), 7);
    flow.ExpectChangeUnderCover([&] { return MainState::state == State::Ingame; });
    EXPECT_EQ(flow.OnScreen(), Flow::kPlaying);
    EXPECT_EQ(flow.win().lvText->text, "L E V E L  7");
    EXPECT_EQ(flow.rules().checkType, 7);
    EXPECT_TRUE(flow.timer().running);
    // Both item counters must stand at 3 when a level starts.
    EXPECT_EQ(flow.inGame().findInt, 3);
    EXPECT_EQ(flow.inGame().renewInt, 3);
}

TEST_F(ScreenFlowTest, BackKeyOnTheHomeScreenDoesNothing) {
    flow.driver.PressBack();
    // Sixty frames are one second, long enough for a wrongly started fade to show up in the checks
    // below.
    flow.driver.Step(60);
    EXPECT_EQ(MainState::state, State::Home);
    EXPECT_EQ(flow.OnScreen(), Flow::kHome);
    EXPECT_FALSE(flow.fader().image->enabled());
    EXPECT_FALSE(engine::App::quitRequested());
}

TEST_F(ScreenFlowTest, BackKeyOnTheSelectionScreenReturnsHomeUnderTheFade) {
    flow.home().StartPlayGame();
    flow.FinishFade();
    ASSERT_EQ(MainState::state, State::Select);
    flow.driver.PressBack();
    flow.ExpectChangeUnderCover([&] { return MainState::state == State::Home; });
    EXPECT_EQ(flow.OnScreen(), Flow::kHome);
}

TEST_F(ScreenFlowTest, BackKeyDuringPlayPausesButOnlyOnceTheTilesHaveComeIn) {
    flow.StartLevelFromHome(1);
    ASSERT_FALSE(MainState::allowButton);
    flow.driver.PressBack();
    // With the gate closed the key must not even start a fade, and it must not be remembered
    // either: thirty frames later the level is still on screen.
    EXPECT_FALSE(flow.fader().image->enabled());
    flow.driver.Step(30);
    EXPECT_EQ(flow.OnScreen(), Flow::kPlaying);

    flow.WaitForGate();
    flow.driver.PressBack();
    flow.ExpectChangeUnderCover([&] { return Flow::Shown(flow.pause()); });
    EXPECT_EQ(flow.OnScreen(), Flow::kPaused);
    // Pause is not a state of its own. The state stays Ingame, and only the pause panel and the
    // time scale of 0 tell a paused level from a running one.
    EXPECT_EQ(MainState::state, State::Ingame);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
}

TEST_F(ScreenFlowTest, BackKeyOnEitherResultScreenReturnsHomeUnderTheFade) {
    // Both rounds use the same scene, so the second one also shows that a new level can be started
    // after coming home from a result screen.
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "win screen" : "lose screen");
        flow.StartLevelFromHome(1);
        flow.WaitForGate();
        if (won) {
            flow.win().GameWin(2);
        } else {
            flow.lost().GameOver();
        }
        ASSERT_EQ(MainState::state, State::GameOver);
        // The interstitial card, when one came up, is tapped away first: while it is up the
        // back key is the card's (ResultScreensTest).
        if (engine::AdsSdk::interstitialOnScreen() != 0) engine::AdsSdk::TapAt({0.f, 0.f});
        flow.driver.PressBack();
        flow.ExpectChangeUnderCover([&] { return MainState::state == State::Home; });
        EXPECT_EQ(flow.OnScreen(), Flow::kHome);
        EXPECT_FALSE(MainState::allowButton);
        // The flag must be cleared on the way home, or the next level would begin as one already
        // over.
        EXPECT_FALSE(flow.rules().isGameOver);
    }
}

// A second change asked for while the first one's cover clears: the first fade ends before
// the second reaches its middle step, and the screen must still switch under full cover.
struct ChangeWhileClearing {
    const char* name;
    void (*setUp)(Flow&);        // up to the screen the first change leaves
    void (*firstChange)(Flow&);  // the first change asked for
    bool (*firstDone)(Flow&);    // its middle step has run
    Flow::Screens firstScreen;   // what it leads to
    Flow::Screens secondScreen;  // what the back key then leads to
    // The test framework finds this function by argument lookup and prints the case's name in its
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const ChangeWhileClearing& c, std::ostream* os) { *os << c.name; }
};

class ChangeWhileClearingTest : public ScreenFlowTest,
                                public ::testing::WithParamInterface<ChangeWhileClearing> {};

TEST_P(ChangeWhileClearingTest, TheBackKeyDuringTheClearingSwitchesTheScreenUnderFullCover) {
    const ChangeWhileClearing& c = GetParam();
    c.setUp(flow);
    c.firstChange(flow);
    // Steps only as far as the middle of the first fade. The limit of 600 frames, ten seconds,
    // turns a change that never comes into a failed assertion below instead of an endless loop.
    for (int i = 0; i < 600 && !c.firstDone(flow); ++i) flow.driver.Step();
    ASSERT_TRUE(c.firstDone(flow));
    flow.driver.Step(5);  // well into the clearing
    ASSERT_EQ(flow.OnScreen(), c.firstScreen);
    // Makes sure the cover is already partly transparent. If it were still nearly opaque, a switch
    // made at once by the back key could pass the cover check by accident.
    ASSERT_LT(flow.fader().image->color.w, 0.9f);

    flow.driver.PressBack();
    Flow::Screens shown = flow.OnScreen();
    ASSERT_EQ(shown, c.firstScreen) << "the back key's change waits for its own cover";
    // Counts every change of the visible screen, not just the last one. A screen that flickered
    // there and back would end with 2 switches, and a lost key press with 0; only 1 is right.
    int switches = 0;
    for (int i = 0; i < 90; ++i) {  // both fades are over within 1.5 s
        flow.driver.Step();
        if (flow.OnScreen() == shown) continue;
        ++switches;
        shown = flow.OnScreen();
        // The middle step ran at full cover; the frame shows one clearing step past it.
        EXPECT_TRUE(flow.fader().image->enabled()) << "the screen switched with no cover";
        // The limit lies below 1 because the picture is read after the step that switched, when
        // the cover has already begun to clear.
        EXPECT_GT(flow.fader().image->color.w, 0.9f) << "the screen switched half covered";
    }
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(flow.OnScreen(), c.secondScreen);
    EXPECT_FALSE(flow.fader().image->enabled());
    EXPECT_EQ(flow.fader().image->color.w, 0.f);
}

// The two rows detect their first change differently. Going to the selection changes the state,
// but resuming keeps it at Ingame, so the second row watches the time scale return to 1.
INSTANTIATE_TEST_SUITE_P(
    ScreenFlow, ChangeWhileClearingTest,
    ::testing::Values(ChangeWhileClearing{"SelectionThenBackHome", [](Flow&) {},
                                          [](Flow& f) { f.home().StartPlayGame(); },
                                          [](Flow&) { return MainState::state == State::Select; },
                                          Flow::kSelect, Flow::kHome},
                      ChangeWhileClearing{"ResumeThenBackToThePause",
                                          [](Flow& f) {
                                              f.StartLevelFromHome(2);
                                              f.WaitForGate();
                                              f.pause().PauseGame();
                                              // The pause's own fade has to end here, so that the
                                              // resume is the first change and the back key's
                                              // pause the second.
                                              f.FinishFade();
                                          },
                                          [](Flow& f) { f.pause().UnPause(); },
                                          [](Flow&) { return engine::Time::timeScale() == 1.f; },
                                          Flow::kPlaying, Flow::kPaused}),
    [](const ::testing::TestParamInfo<ChangeWhileClearing>& info) {
        // The name becomes part of the test's name, so it must be unique and hold only letters,
        // digits or underscores.
        return std::string(info.param.name);
    });

TEST_F(ScreenFlowTest, FreshInstallAfterOneLevelWonWithTwoStarsHoldsExactlyItsProgress) {
    flow.StartLevelFromHome(1);
    // The whole store is compared, so an extra key fails the test too. The entry pattern is
    // already 1 because starting the level moved it on from 0, and there is no star key before a
    // win.
    EXPECT_EQ(flow.Stored(), (std::map<std::string, int>{{"level", 1},
                                                         {"maxlevel", 1},
                                                         {"music", 1},
                                                         {"sound", 1},
                                                         {"type", 0},
                                                         {"typemove", 1}}));
    ASSERT_TRUE(flow.WinWithStars(2));
    EXPECT_EQ(flow.win().numberStar, 2);
    // Only two entries differ from the first comparison: maxlevel goes from 1 to 2 and star1
    // appears with 2. The level to play stays 1.
    EXPECT_EQ(flow.Stored(), (std::map<std::string, int>{{"level", 1},
                                                         {"maxlevel", 2},
                                                         {"music", 1},
                                                         {"sound", 1},
                                                         {"star1", 2},
                                                         {"type", 0},
                                                         {"typemove", 1}}));
    // Home again: the store is unchanged by the way back.
    flow.WaitForWinButtons();
    flow.win().HomeButton();
    flow.FinishFade();
    EXPECT_EQ(MainState::state, State::Home);
    EXPECT_EQ(flow.Stored().at("maxlevel"), 2);
    EXPECT_EQ(flow.Stored().at("level"), 1);
}

TEST_F(ScreenFlowTest, RateAndMoreOpenTheStorePagesWithoutChangingTheScreen) {
    std::vector<std::string> opened;
    // The handler catches the addresses instead of opening them. It refers to the local vector, so
    // it must be removed before the test ends.
    engine::App::SetUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    flow.home().RateClick();
    flow.home().MoreClick();
    engine::App::SetUrlHandler(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{game::StoreLinks::DetailsUrl(),
                                                game::StoreLinks::DeveloperUrl()}));
    EXPECT_FALSE(flow.fader().image->enabled());
    EXPECT_EQ(MainState::state, State::Home);
    EXPECT_EQ(flow.OnScreen(), Flow::kHome);
}

TEST_F(ScreenFlowTest, EveryScreenResetAsksForANewBannerShownAndANewInterstitial) {
    game::AdsController& ads = *game::AdsController::Instance();
    ASSERT_TRUE(ads.bannerView && ads.interstitial);
    // The ids are copied before the reset because it replaces the ad objects; a greater id
    // afterwards means a newer object.
    const uint64_t banner = ads.bannerView->id();
    const uint64_t interstitial = ads.interstitial->id();
    flow.canvas->Reset(false);
    EXPECT_GT(ads.bannerView->id(), banner);
    EXPECT_GT(ads.interstitial->id(), interstitial);
    // Steps just past the simulated loading time, since the new banner can be visible only once it
    // has loaded.
    flow.driver.StepSeconds(engine::AdsSdk::loadDelay() + 0.1);
    EXPECT_TRUE(engine::AdsSdk::BannerPlaceholder().visible);
}

TEST_F(ScreenFlowTest, ExitAsksTheApplicationToQuit) {
    // Without this check, a request left over from earlier would make the test pass whatever
    // ExitClick did.
    ASSERT_FALSE(engine::App::quitRequested());
    flow.home().ExitClick();
    EXPECT_TRUE(engine::App::quitRequested());
}

}  // namespace
