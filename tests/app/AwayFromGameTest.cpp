// The player looks away (iconified window, hidden page) on the real scene, headless: a
// level in play pauses as its pause button pauses it, a level coming in once its gate
// opens, and the sound goes quiet; other screens stay as they are; coming back brings the
// sound, not the level, back.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/AwayFromGame.h"
#include "app/DirectStart.h"
#include "app/HeadlessRun.h"
#include "board/TypeAction.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/render/Image.h"
#include "engine/run/RunLoop.h"
#include "engine/scene/Node.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/tasks/Time.h"
#include "flow/FaderControl.h"
#include "flow/LostScript.h"
#include "flow/MainAudio.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/PauseScript.h"
#include "flow/StartGameScript.h"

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

TEST_F(AwayFromGameTest, OffALevelTheScreenStaysAsItIsWithNoFadeAtAllWhileOnlyTheSoundStops) {
    using State = MainState::State;
    struct Case {
        const char* screen;
        State state;
        std::function<void(game::HeadlessRun&)> reach;
    };
    const Case cases[] = {
        {"home", State::Home, [](game::HeadlessRun&) {}},
        {"the level selection", State::Select,
         [](game::HeadlessRun&) { game::MainCanvas::Main()->startGameScript->MidleToSelect(); }},
        // Its level's buttons were open a moment ago.
        {"a lost level's result screen", State::GameOver,
         [](game::HeadlessRun& run) {
             game::DirectStart::Level(1);
             ASSERT_TRUE(RunUntil(
                 run, [] { return MainState::state == State::Ingame && MainState::allowButton; }));
             game::MainCanvas::Main()->lostScript->GameOver();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        game::HeadlessRun run(Options());
        for (int i = 0; i < 30; ++i) run.RunOneFrame();
        c.reach(run);
        const game::FaderControl& fader = *game::MainCanvas::Main()->faderScript;
        ASSERT_TRUE(RunUntil(run, [&] { return !fader.fading(); }));
        ASSERT_EQ(MainState::state, c.state);

        game::HandleAwayFromGame({LifeEvent::Hidden, {}});
        // A fade that changes nothing still darkens the screen for a moment: none starts, on
        // any frame.
        const auto fadingFrames = [&](int frames) {
            int fading = 0;
            for (int i = 0; i < frames; ++i) {
                fading += fader.fading() || fader.image->enabled() ? 1 : 0;
                run.RunOneFrame();
            }
            return fading;
        };
        EXPECT_EQ(fadingFrames(60), 0) << "away";
        EXPECT_EQ(MainState::state, c.state);
        EXPECT_FALSE(game::MainCanvas::Main()->pauseScript->node()->activeInHierarchy());
        EXPECT_TRUE(Sound().suspended());

        game::HandleAwayFromGame({LifeEvent::Visible, {}});
        EXPECT_FALSE(Sound().suspended());
        EXPECT_EQ(fadingFrames(60), 0) << "back";
        EXPECT_EQ(MainState::state, c.state);
        run.Finish();
    }
}

// Looking away while a level comes in: its fade from the selection, the lose screen or the
// pause screen, or its entry animation. The pause waits for the gate; coming back before
// it opens drops it.
struct LevelComingIn {
    const char* name;
    void (*setUp)();  // the screen the level is started from
    void (*start)();  // the player starts it
    bool inEntry;     // looks away during the entry animation, else during the fade
};

// The selection as the home screen's play button leaves it: after a reset, gate shut.
void ToSelection() {
    game::MainCanvas::Main()->Reset(false);
    game::MainCanvas::Main()->startGameScript->MidleToSelect();
}

const LevelComingIn kComingIn[] = {
    {"LevelCellFade", ToSelection,
     [] { game::MainCanvas::Main()->startGameScript->StartPlayLevel(1); }, false},
    {"LevelCellEntry", ToSelection,
     [] { game::MainCanvas::Main()->startGameScript->StartPlayLevel(1); }, true},
    {"TryAgainFade", [] { game::MainCanvas::Main()->lostScript->GameOver(); },
     [] { game::MainCanvas::Main()->lostScript->TryAgainButton(); }, false},
    {"RestartFade", [] { game::MainCanvas::Main()->pauseScript->Midle(); },
     [] { game::MainCanvas::Main()->pauseScript->Restart(); }, false},
    {"ContinueEntry", [] {}, [] { game::DirectStart::Level(2); }, true},
};

struct AwayWhileComingIn {
    LevelComingIn level;
    LifeEvent away, back;
    bool backFirst;  // the player is back before the gate opens
    friend void PrintTo(const AwayWhileComingIn& p, std::ostream* os) {
        *os << p.level.name << (p.backFirst ? ", back first" : ", stays away");
    }
};

std::string Name(const ::testing::TestParamInfo<AwayWhileComingIn>& info) {
    const AwayWhileComingIn& p = info.param;
    return std::string(p.level.name) + (p.away == LifeEvent::Iconified ? "Iconified" : "Hidden") +
           (p.backFirst ? "BackFirst" : "StaysAway");
}

class AwayWhileComingInTest : public AwayFromGameTest,
                              public ::testing::WithParamInterface<AwayWhileComingIn> {};

TEST_P(AwayWhileComingInTest, PausesWhenTheGateOpensUnlessThePlayerCameBackFirst) {
    const AwayWhileComingIn& p = GetParam();
    game::HeadlessRun run(Options());
    for (int i = 0; i < 5; ++i) run.RunOneFrame();  // the scene starts at home
    game::DirectStart::Level(1);
    ASSERT_TRUE(RunUntil(run, [] { return MainState::allowButton; }));
    p.level.setUp();
    ASSERT_TRUE(RunUntil(run, [] { return !game::MainCanvas::Main()->faderScript->fading(); }));

    const game::FaderControl& fader = *game::MainCanvas::Main()->faderScript;
    // Still on its way in: the level's middle step to come, or its gate shut.
    const auto comingIn = [&] {
        return p.level.inEntry ? !MainState::allowButton : fader.changePending();
    };
    p.level.start();
    if (p.level.inEntry) {
        ASSERT_TRUE(RunUntil(run, [&] {
            return MainState::state == MainState::State::Ingame && !fader.changePending();
        }));
        for (int i = 0; i < 10; ++i) run.RunOneFrame();
    } else {
        for (int i = 0; i < 3; ++i) run.RunOneFrame();
    }
    ASSERT_TRUE(comingIn());
    game::HandleAwayFromGame({p.away, {}});
    if (p.backFirst) {
        for (int i = 0; i < 3; ++i) run.RunOneFrame();
        ASSERT_TRUE(comingIn()) << "back while the level still comes in";
        game::HandleAwayFromGame({p.back, {}});
    }

    // The gate of the level that came in opens.
    ASSERT_TRUE(RunUntil(run, [] { return !MainState::allowButton; }));
    ASSERT_TRUE(RunUntil(run, [] {
        return MainState::state == MainState::State::Ingame && MainState::allowButton;
    }));
    const double gateOpen = engine::Time::realtimeSinceStartup();
    if (p.backFirst) {
        for (int i = 0; i < 120; ++i) run.RunOneFrame();
        EXPECT_FALSE(game::MainCanvas::Main()->pauseScript->node()->activeInHierarchy());
        EXPECT_FALSE(game::MainObjControl::Instant()->typeAction->isPause);
        EXPECT_EQ(engine::Time::timeScale(), 1.f) << "the player watched it come in";
    } else {
        // The pause is asked for in the frame after the gate opened, as the pause button
        // would be pressed, and the level waits behind the pause screen.
        run.RunOneFrame();
        EXPECT_TRUE(fader.fading()) << "no pause asked for once the gate opened";
        ASSERT_TRUE(RunUntil(run, Paused));
        EXPECT_LT(engine::Time::realtimeSinceStartup() - gateOpen, 2 * fader.durationFade + 0.1);
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        game::HandleAwayFromGame({p.back, {}});
        for (int i = 0; i < 60; ++i) run.RunOneFrame();
        EXPECT_TRUE(Paused()) << "the level waits for the player's resume";
    }
    run.Finish();
}

std::vector<AwayWhileComingIn> AwayCases() {
    std::vector<AwayWhileComingIn> cases;
    for (const LevelComingIn& level : kComingIn) {
        for (const auto& [away, back] : {std::pair{LifeEvent::Iconified, LifeEvent::Restored},
                                         std::pair{LifeEvent::Hidden, LifeEvent::Visible}}) {
            for (const bool backFirst : {false, true})
                cases.push_back({level, away, back, backFirst});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AwayFromGame, AwayWhileComingInTest, ::testing::ValuesIn(AwayCases()),
                         Name);

// The demo: the built-in player of a run, through the screens or from a direct start, with
// the game iconified in the middle of a level. While away the level waits; once the game is
// back in view the player taps Resume, as a person would, and the run ends by itself.
TEST_F(AwayFromGameTest, TheBuiltInPlayerResumesOnceBackInViewAndItsRunStillEnds) {
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "direct start" : "through the screens");
        game::CommandLine::Options options = Options();
        options.autoplay = true;
        options.levels = 2;
        if (direct) options.startLevel = 1;
        game::HeadlessRun run(options);
        const game::TypeAction& rules =
            *[] { return game::MainObjControl::Instant()->typeAction; }();
        ASSERT_TRUE(RunUntil(run, [&] {
            return MainState::state == MainState::State::Ingame && rules.number >= 3;
        }));

        engine::RunLoop::Post({LifeEvent::Iconified, {}});
        ASSERT_TRUE(RunUntil(run, Paused));
        const int removed = rules.number;
        for (int i = 0; i < 60 * 5; ++i) run.RunOneFrame();
        EXPECT_TRUE(Paused()) << "resumed while nobody could see the game";
        EXPECT_EQ(rules.number, removed);

        const auto clicks = [] {
            const std::string& click =
                game::MainAudio::Main()
                    ->audioDict[static_cast<int>(game::TypeAudio::SoundClick)]
                    ->clip->name;
            int n = 0;
            for (const auto& p : Sound().plays()) n += p.clip == click;
            return n;
        };
        const int clicksBefore = clicks();
        engine::RunLoop::Post({LifeEvent::Restored, {}});
        ASSERT_TRUE(RunUntil(run, [&] { return !rules.isPause; }));
        EXPECT_GT(clicks(), clicksBefore) << "resumed without a tap on the pause screen";
        EXPECT_EQ(engine::Time::timeScale(), 1.f);

        // The rest of the run, to its end: both levels played.
        int frames = 0;
        while (run.RunOneFrame() && frames < 60 * 900) ++frames;
        EXPECT_LT(frames, 60 * 900) << "the run did not end by itself";
        EXPECT_EQ(run.figures().levelsWon + run.figures().levelsLost, 2);
        EXPECT_EQ(run.Finish(), 0);
    }
}

}  // namespace
