// The desktop run in a real window on an X display, fed by the X server through GLFW as a
// desktop feeds it: a window minimised mid-level comes back to the pause screen; a click on
// a letterbox bar reaches nothing, not even an ad card, which takes every other tap; and the
// frame after the game stood still for a second moves the level's clock by the clamp alone.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "app/DesktopRun.h"
#include "board/TypeAction.h"
#include "board/bar.h"
#include "engine/render/Image.h"
#include "engine/scene/Input.h"
#include "engine/scene/Node.h"
#include "engine/services/AdsInterstitialAd.h"
#include "engine/services/AdsSdk.h"
#include "engine/tasks/Time.h"
#include "flow/AdsController.h"
#include "flow/FaderControl.h"
#include "flow/LostScript.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/PauseScript.h"
#include "platform/gl/WindowBackend.h"
#include "tests/GameWorld.h"
#include "tests/window/WindowManager.h"
#include "tests/window/XSession.h"

namespace {

using game::MainState;
using Clock = std::chrono::steady_clock;

class DesktopRunTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (run_) run_->Finish();
    }

    // The game in a window of `size`, level 1 started directly, until its tiles are in.
    void StartLevelOne(glm::ivec2 size) {
        ASSERT_TRUE(Wm().connected()) << "no X display (run-under-xvfb.sh gives one)";
        game::CommandLine::Options options;
        options.width = size.x;
        options.height = size.y;
        options.sizeGiven = true;
        options.startLevel = 1;
        run_.emplace(options, Clock::now());
        run_->OnEvent([this](const engine::RunEvent& e) {
            delivered_ += " " + std::to_string(static_cast<int>(e.kind)) + "@" +
                          std::to_string(engine::Time::frameCount());
        });
        ASSERT_TRUE(run_->Start());
        window_ = Wm().FindOwnWindow();
        ASSERT_FALSE(window_.empty()) << "the game's window is not on the display";
        ASSERT_TRUE(RunUntil("level 1 in play", 60.0, [] {
            return MainState::state == MainState::State::Ingame && MainState::allowButton;
        }));
    }

    // Frames as the game's own loop runs them, until `done` or `seconds` of real time.
    bool RunUntil(const std::string& what, double seconds, const std::function<bool()>& done) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() >= until) {
                ADD_FAILURE() << "waited " << seconds << " s for " << what;
                return false;
            }
            if (!run_->RunOneFrame()) {
                ADD_FAILURE() << "the run ended waiting for " << what;
                return false;
            }
            run_->WaitForNextFrame();
        }
        return true;
    }
    void RunFrames(int frames) {
        int left = frames;
        RunUntil(std::to_string(frames) + " frames", 30.0, [&] { return left-- <= 0; });
    }

    // A real click through the X server, at a point of the window (window pixels); true
    // once the game has seen the pointer there.
    bool Click(glm::ivec2 at) {
        if (window_test::RunTool({"xdotool", "mousemove", "--sync", "--window", window_,
                                  std::to_string(at.x), std::to_string(at.y), "click", "1"}) != 0) {
            ADD_FAILURE() << "xdotool could not click (scripts/setup installs it)";
            return false;
        }
        return RunUntil("the pointer at the click", 10.0,
                        [&] { return engine::Input::pointerPosition() == glm::vec2(at); });
    }

    // What a failed wait shows: the life-cycle events the run delivered (kind@frame) and
    // where the level stands.
    std::string Described() const {
        return "events delivered:" + delivered_ + "; frame " +
               std::to_string(engine::Time::frameCount()) + ", in play " +
               std::to_string(MainState::state == MainState::State::Ingame) + ", buttons " +
               std::to_string(MainState::allowButton) + ", time scale " +
               std::to_string(engine::Time::timeScale());
    }

    static bool Paused() {
        const game::MainCanvas& canvas = *game::MainCanvas::Main();
        return game::MainObjControl::Instant()->typeAction->isPause &&
               canvas.pauseScript->node()->activeInHierarchy() && !canvas.faderScript->fading();
    }

    // One connection for the whole program, as a window manager keeps its own: an X server
    // resets when its last client leaves, and refuses a client that connects just then
    // (up to a few in a hundred on Xvfb), as the next test would.
    static window_test::WindowManager& Wm() {
        static window_test::WindowManager wm;
        return wm;
    }

    game::test::GameWorld world_{5};  // first: outlives the run
    std::optional<game::DesktopRun> run_;
    std::string window_;
    std::string delivered_;
};

TEST_F(DesktopRunTest, AWindowMinimisedMidLevelComesBackToThePauseScreen) {
    StartLevelOne({540, 960});
    if (HasFatalFailure()) return;
    ASSERT_FALSE(Paused());

    delivered_ += " (minimised@" + std::to_string(engine::Time::frameCount()) + ")";
    ASSERT_TRUE(Wm().Minimise());
    EXPECT_TRUE(RunUntil("the pause screen behind the minimised window", 10.0, Paused))
        << Described();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);

    ASSERT_TRUE(Wm().Restore());
    RunFrames(60);
    EXPECT_TRUE(Paused()) << "the level waits for the player's resume";
    EXPECT_EQ(MainState::state, MainState::State::Ingame);
}

TEST_F(DesktopRunTest, AClickOnALetterboxBarReachesNothingNotEvenTheAdCardThatTakesEveryTap) {
    // The card stays until it is tapped.
    engine::AdsSdk::SetInterstitialSeconds(600.0);
    StartLevelOne({1280, 720});
    if (HasFatalFailure()) return;
    game::AdsController& ads = *game::AdsController::Instance();
    ASSERT_TRUE(RunUntil("the interstitial to load", 30.0,
                         [&] { return ads.interstitial && ads.interstitial->IsLoaded(); }));
    game::MainCanvas::Main()->lostScript->GameOver();
    RunFrames(2);
    ASSERT_NE(engine::AdsSdk::interstitialOnScreen(), 0u);

    // The view is 405 pixels wide in the middle of the 1280: the bars are 437 wide.
    ASSERT_TRUE(Click({100, 360}));
    RunFrames(10);
    EXPECT_NE(engine::AdsSdk::interstitialOnScreen(), 0u) << "a click on the left bar reached it";
    ASSERT_TRUE(Click({1200, 600}));
    RunFrames(10);
    EXPECT_NE(engine::AdsSdk::interstitialOnScreen(), 0u) << "a click on the right bar reached it";

    // A click in the view, beside the card, closes it.
    ASSERT_TRUE(Click({447, 30}));
    EXPECT_TRUE(RunUntil("the card to close on a click in the view", 10.0,
                         [] { return engine::AdsSdk::interstitialOnScreen() == 0; }));
}

TEST_F(DesktopRunTest, TheFrameAfterTheGameStoodStillForASecondCostsTheLevelTheClampAtMost) {
    StartLevelOne({540, 960});
    if (HasFatalFailure()) return;
    // The countdown: the bar has filled, held, and begun to empty.
    const game::bar& timer = *game::MainObjControl::Instant()->barScript;
    ASSERT_TRUE(RunUntil("the level's countdown", 30.0, [&] {
        return timer.running && timer.timer > 0.f &&
               timer.barImage->fillAmount > timer.timer / timer.durationIn + 0.5f;
    }));

    const float before = timer.timer;
    std::this_thread::sleep_for(std::chrono::seconds(1));  // a dragged window, a debugger
    ASSERT_TRUE(run_->RunOneFrame());
    const float lost = timer.timer - before;
    EXPECT_GT(lost, 0.f);
    EXPECT_LE(lost, engine::WindowBackend::kMaxFrameSeconds + 1e-4);
    EXPECT_LE(engine::Time::deltaTime(), engine::WindowBackend::kMaxFrameSeconds + 1e-4);
}

}  // namespace
