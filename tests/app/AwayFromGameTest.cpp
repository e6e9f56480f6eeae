// The player looks away (iconified window, hidden page) on the real scene, headless: a
// level in play pauses as its pause button pauses it and the sound goes quiet; other
// screens stay as they are; coming back brings the sound, not the level, back.
#include <gtest/gtest.h>

#include "app/AwayFromGame.h"
#include "app/DirectStart.h"
#include "app/HeadlessRun.h"
#include "board/TypeAction.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/scene/Node.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/tasks/Time.h"
#include "flow/FaderControl.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/PauseScript.h"

namespace {

using engine::LifeEvent;
using game::MainState;

struct AwayFromGameTest : ::testing::Test {
    engine::MemoryPrefs prefs;
    AwayFromGameTest() { engine::PrefsStore::Install(&prefs); }
    ~AwayFromGameTest() override { engine::PrefsStore::Install(nullptr); }

    // A headless run without its player, which the test drives; it decides when it ends.
    static game::CommandLine::Options Options() {
        game::CommandLine::Options options;
        options.headless = true;
        options.seed = 5;
        options.frames = 100000;
        return options;
    }
    // Frames until `done`, at most a minute of game time.
    template <typename F>
    static bool RunUntil(game::HeadlessRun& run, F done) {
        for (int i = 0; i < 3600; ++i) {
            if (done()) return true;
            if (!run.RunOneFrame()) return false;
        }
        return done();
    }
    static bool Paused() {
        const game::MainCanvas* canvas = game::MainCanvas::Main();
        return game::MainObjControl::Instant()->typeAction->isPause &&
               canvas->pauseScript->node()->activeInHierarchy() && !canvas->faderScript->fading();
    }
    static engine::RecordingAudio& Sound() {
        auto* device = dynamic_cast<engine::RecordingAudio*>(&engine::AudioDevice::Current());
        EXPECT_NE(device, nullptr);
        return *device;
    }
};

TEST_F(AwayFromGameTest, ALevelInPlayPausesBehindItsPauseScreenAndTheSoundStopsUntilBack) {
    for (const auto& [away, back] : {std::pair{LifeEvent::Iconified, LifeEvent::Restored},
                                     std::pair{LifeEvent::Hidden, LifeEvent::Visible}}) {
        game::HeadlessRun run(Options());
        for (int i = 0; i < 5; ++i) run.RunOneFrame();  // the scene starts at home
        game::DirectStart::Level(1);
        ASSERT_TRUE(RunUntil(run, [] {
            return MainState::state == MainState::State::Ingame && MainState::allowButton;
        }));
        ASSERT_FALSE(Paused());

        game::HandleAwayFromGame({away, {}});
        EXPECT_TRUE(Sound().suspended());
        ASSERT_TRUE(RunUntil(run, Paused));
        EXPECT_EQ(engine::Time::timeScale(), 0.f);

        game::HandleAwayFromGame({back, {}});
        EXPECT_FALSE(Sound().suspended());
        for (int i = 0; i < 60; ++i) run.RunOneFrame();
        EXPECT_TRUE(Paused()) << "the level waits for the player's resume";
        EXPECT_EQ(MainState::state, MainState::State::Ingame);
        run.Finish();
    }
}

TEST_F(AwayFromGameTest, TheHomeScreenStaysAsItIsWhileOnlyTheSoundStops) {
    game::HeadlessRun run(Options());
    for (int i = 0; i < 30; ++i) run.RunOneFrame();
    ASSERT_EQ(MainState::state, MainState::State::Home);

    game::HandleAwayFromGame({LifeEvent::Hidden, {}});
    for (int i = 0; i < 60; ++i) run.RunOneFrame();
    EXPECT_EQ(MainState::state, MainState::State::Home);
    EXPECT_FALSE(game::MainCanvas::Main()->pauseScript->node()->activeInHierarchy());
    EXPECT_FALSE(game::MainCanvas::Main()->faderScript->fading());
    EXPECT_TRUE(Sound().suspended());

    game::HandleAwayFromGame({LifeEvent::Visible, {}});
    EXPECT_FALSE(Sound().suspended());
    run.Finish();
}

}  // namespace
