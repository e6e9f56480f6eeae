// Stored values played through the real scene: switches stored off hold from the first
// frame, and levels at the ends of the int range are played without overflowing.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>
#include <string>

#include "engine/render/TextMesh.h"
#include "flow/InGameScript.h"
#include "flow/ItemUnit.h"
#include "flow/MainAudio.h"
#include "flow/StartGameScript.h"
#include "level/CuberCreater.h"
#include "presentation/Boxlet.h"
#include "tests/GameWorld.h"
#include "tests/flow/FlowScene.h"
#include "widgets/PagedScroll.h"

namespace {

using game::InGameScript;
using game::MainAudio;
using game::MainState;
using game::Settings;
using game::TypeAudio;
using State = game::MainState::State;
using Flow = game::test::FlowScene;

float VolumeOf(TypeAudio type) {
    return MainAudio::Main()->audioDict[static_cast<std::size_t>(type)]->volume();
}

// --- switches stored off, from launch

struct StoredSwitches {
    int sound;
    int music;
    friend void PrintTo(const StoredSwitches& s, std::ostream* os) {
        *os << "sound=" << s.sound << " music=" << s.music;
    }
};

// The scene exactly as the game builds it, started on a store that already holds values.
struct LaunchedScene {
    game::test::GameWorld world{11};
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};

    explicit LaunchedScene(StoredSwitches stored) {
        world.prefs.SetInt("sound", stored.sound);
        world.prefs.SetInt("music", stored.music);
        game::GameScene::Build(scene);
        scene.Awaken();
        driver.Step();  // scene start: the music starts, the screens are reset
    }
    InGameScript& panel() const { return *game::MainCanvas::Main()->inGameScript; }
};

class StoredSwitchesAtLaunchTest : public ::testing::TestWithParam<StoredSwitches> {};

TEST_P(StoredSwitchesAtLaunchTest, HoldFromTheFirstFrameThroughHomeSelectionAndTheFirstLevel) {
    const StoredSwitches stored = GetParam();
    LaunchedScene launched(stored);
    game::MainCanvas& canvas = *game::MainCanvas::Main();
    const float music = stored.music == 1 ? MainAudio::kMusicVolume : 0.f;
    const float effects = stored.sound == 1 ? 1.f : 0.f;
    auto expectHeld = [&](const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(VolumeOf(TypeAudio::SoundBG), music);
        EXPECT_EQ(VolumeOf(TypeAudio::SoundClick), effects);
        EXPECT_EQ(VolumeOf(TypeAudio::SoundChoice), effects);
        EXPECT_EQ(launched.world.prefs.GetInt("music"), stored.music);
        EXPECT_EQ(launched.world.prefs.GetInt("sound"), stored.sound);
    };
    // The music was started, looping, and only its volume says it is off: from its very
    // first sample, not after a moment of music at full volume.
    const engine::AudioSource& tune =
        *MainAudio::Main()->audioDict[static_cast<std::size_t>(TypeAudio::SoundBG)];
    ASSERT_TRUE(tune.isPlaying());
    ASSERT_FALSE(launched.world.audio.plays().empty());
    EXPECT_EQ(launched.world.audio.plays().front().clip, tune.clip->name);
    EXPECT_EQ(launched.world.audio.plays().front().volume, music);
    expectHeld("home");
    canvas.startGameScript->StartPlayGame();
    launched.driver.StepSeconds(1.0);
    ASSERT_EQ(MainState::state, State::Select);
    expectHeld("selection");
    canvas.startGameScript->StartPlayLevel(1);
    launched.driver.StepSeconds(1.0);
    ASSERT_EQ(MainState::state, State::Ingame);
    expectHeld("first level");

    // The switch shows what is heard, so one tap turns the switched-off sound on.
    launched.panel().MusicClick();
    launched.panel().SoundClick();
    EXPECT_EQ(VolumeOf(TypeAudio::SoundBG), stored.music == 1 ? 0.f : MainAudio::kMusicVolume);
    EXPECT_EQ(VolumeOf(TypeAudio::SoundClick), stored.sound == 1 ? 0.f : 1.f);
}

INSTANTIATE_TEST_SUITE_P(StoredValues, StoredSwitchesAtLaunchTest,
                         ::testing::Values(StoredSwitches{1, 0}, StoredSwitches{0, 1},
                                           StoredSwitches{0, 0}),
                         [](const ::testing::TestParamInfo<StoredSwitches>& info) {
                             return std::string("sound") + (info.param.sound ? "On" : "Off") +
                                    "music" + (info.param.music ? "On" : "Off");
                         });

// --- levels at the ends of the int range

struct StoredLevelsTest : ::testing::Test {
    Flow flow;

    game::PagedScroll& pager() { return *Find<game::PagedScroll>(flow.scene.root()); }
    template <class T>
    static T* Find(engine::Node& n) {
        if (T* c = n.GetComponent<T>()) return c;
        for (std::size_t i = 0; i < n.childCount(); ++i) {
            if (T* c = Find<T>(n.child(i))) return c;
        }
        return nullptr;
    }
    static engine::Node* Named(engine::Node& n, const std::string& name) {
        if (n.name() == name) return &n;
        for (std::size_t i = 0; i < n.childCount(); ++i) {
            if (engine::Node* found = Named(n.child(i), name)) return found;
        }
        return nullptr;
    }
    // The play button, tapped as a player does: it turns the list to the page of the
    // highest unlocked level on its way to the selection screen.
    void OpenSelectionByPlay() {
        engine::Node* play = Named(*flow.home().node(), "PlayButton");
        ASSERT_NE(play, nullptr);
        flow.driver.TapWidget(*play);
        flow.driver.StepSeconds(1.5);
        ASSERT_EQ(MainState::state, State::Select);
    }
    std::set<int> KindsOnTheBoard() const {
        std::set<int> kinds;
        const game::CuberCreater& builder = *flow.board->cubeCreater;
        for (int r = 1; r < builder.numberRow - 1; ++r) {
            for (int c = 1; c < builder.numberCol - 1; ++c) {
                kinds.insert(builder.listScipt(r, c)->index);
            }
        }
        return kinds;
    }
};

TEST_F(StoredLevelsTest, TheLowestStoredMaxLevelOpensTheSelectionAtItsFirstPage) {
    Settings::SetMaxLevel(INT_MIN);
    ASSERT_NO_FATAL_FAILURE(OpenSelectionByPlay());
    EXPECT_EQ(pager().Page(), 0);
    EXPECT_EQ(Settings::GetMaxLevel(), INT_MIN);  // kept as stored
}

TEST_F(StoredLevelsTest, ContinueAtTheHighestStoredMaxLevelDealsEveryKind) {
    Settings::SetMaxLevel(INT_MAX);
    flow.home().ContinueClick();
    flow.FinishFade();
    ASSERT_EQ(MainState::state, State::Ingame);
    EXPECT_EQ(Settings::GetLevel(), INT_MAX);
    EXPECT_EQ(flow.board->levelText->text, "level 2147483647");
    const std::set<int> kinds = KindsOnTheBoard();
    EXPECT_GT(kinds.size(), 1u);
    EXPECT_GE(*kinds.begin(), 0);
    EXPECT_LT(*kinds.rbegin(), game::CuberCreater::kMaxKinds);
}

TEST_F(StoredLevelsTest, ContinueAfterWinningTheHighestLevelPlaysItAgain) {
    Settings::SetMaxLevel(200);
    Settings::SetLevel(INT_MAX);
    flow.canvas->Reset(true);
    MainState::state = State::Ingame;
    flow.WaitForGate();
    flow.win().GameWin(3);
    flow.WaitForWinButtons();
    EXPECT_EQ(Settings::GetMaxLevel(), 200);
    flow.win().ContinueButton();
    flow.FinishFade();
    ASSERT_EQ(MainState::state, State::Ingame);
    EXPECT_EQ(Settings::GetLevel(), INT_MAX);
    EXPECT_EQ(flow.win().lvText->text, "L E V E L  2147483647");
}

// A stored level below 1, which only an edited or damaged store holds: the selection opens
// level 1 on its first page, and Continue, which stores it as the level to play, deals and
// plays level 1's board; the store keeps what it held.
class StoredLevelBelowOneTest : public StoredLevelsTest,
                                public ::testing::WithParamInterface<int> {};

TEST_P(StoredLevelBelowOneTest, IsPlayedAndOpenedAsLevelOneWhileTheStoreKeepsIt) {
    const int stored = GetParam();
    Settings::SetMaxLevel(stored);
    flow.canvas->Reset(false);
    ASSERT_NO_FATAL_FAILURE(OpenSelectionByPlay());
    EXPECT_EQ(pager().Page(), 0);
    const game::ItemUnit& one = *flow.select().listUnit[0];
    const game::ItemUnit& two = *flow.select().listUnit[1];
    EXPECT_TRUE(one.openObj->activeSelf() && one.enabled()) << "level 1 is open";
    EXPECT_EQ(one.numberText->text, "1");
    EXPECT_TRUE(two.lockObj->activeSelf() && !two.enabled()) << "level 2 is locked";

    flow.driver.PressBack();
    flow.FinishFade();
    ASSERT_EQ(MainState::state, State::Home);
    flow.home().ContinueClick();
    flow.FinishFade();
    ASSERT_EQ(MainState::state, State::Ingame);
    EXPECT_EQ(flow.rules().checkType, 1);
    EXPECT_EQ(flow.timer().duration, game::StartGameScript::GetTime(1.f)) << "level 1's time limit";
    const std::set<int> kinds = KindsOnTheBoard();
    EXPECT_EQ(kinds.size(), 16u) << "level 1 deals 16 kinds";
    EXPECT_EQ(*kinds.begin(), 0);
    EXPECT_EQ(*kinds.rbegin(), 15);
    ASSERT_TRUE(flow.PlayUntil(flow.rules().winValue - 1)) << "no pair could be removed";

    EXPECT_EQ(flow.world.prefs.GetInt("maxlevel"), stored);
    EXPECT_EQ(flow.world.prefs.GetInt("level"), stored);
}

INSTANTIATE_TEST_SUITE_P(StoredValues, StoredLevelBelowOneTest, ::testing::Values(INT_MIN, -3, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == INT_MIN ? "Lowest"
                                                : info.param == 0     ? "Zero"
                                                                      : "MinusThree");
                         });

}  // namespace
