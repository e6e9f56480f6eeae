// The in-game panel and the stand-alone sound switch on the real scene, driven headless.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/TypeAction.h"
#include "engine/assets/Texture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
#include "engine/services/Random.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/tasks/Time.h"
#include "flow/InGameScript.h"
#include "flow/MainAudio.h"
#include "flow/MainButton.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/PauseScript.h"
#include "flow/Settings.h"
#include "platform/headless/HeadlessDriver.h"
#include "scene/GameScene.h"
#include "tests/GameWorld.h"

namespace {

using game::InGameScript;
using game::MainState;
using game::Settings;
using game::TypeAudio;

// Used-up counters are compared with this colour exactly, component by component, so the panel has
// to set precisely these four values.
constexpr glm::vec4 kRed{1.f, 0.f, 0.f, 1.f};
// Handed to the panel as its normal number colour. It differs from kRed, so a check can tell a
// restored count from a used-up one.
constexpr glm::vec4 kNumberColor{0.2f, 0.9f, 0.4f, 1.f};

// A test-name-safe number: "minus1" for -1.
std::string Number(int n) {
    // GoogleTest accepts only letters, digits and underscores in a parameter's name, so the sign
    // has to be spelled out.
    return n < 0 ? "minus" + std::to_string(-n) : std::to_string(n);
}

// Only the name is filled in, because the tests compare texture addresses and never look at
// pixels.
engine::Texture Picture(const std::string& name) {
    engine::Texture t;
    t.name = name;
    return t;
}

// Fixture for the panel and the stand-alone switch. Each test calls Build itself instead of
// relying on SetUp, which lets it store preferences before the scene starts or ask for the extra
// switch. The order is Build, then StartLevel, then OpenGate, and a test stops at the stage it
// wants to examine. The members are public because the button tables further down form pointers to
// them from outside the class.
class InGamePanelTest : public ::testing::Test {
  public:
    game::test::GameWorld world{5};  // first: outlives the scene
    // Shorthands into the world, so they have to be declared after it.
    engine::MemoryPrefs& prefs = world.prefs;
    engine::RecordingAudio& audio = world.audio;
    // The panel's pictures; each one distinct so a test can tell which is shown.
    engine::Texture soundOn = Picture("sound-on"), soundOff = Picture("sound-off");
    engine::Texture musicOn = Picture("music-on"), musicOff = Picture("music-off");
    engine::Texture findOn = Picture("hint"), findOff = Picture("hint-off");
    engine::Texture renewOn = Picture("reshuffle"), renewOff = Picture("reshuffle-off");
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::HeadlessDriver> driver;
    // Null until Build runs, and mainButton stays null unless Build is asked for the switch. Both
    // point at components that live in the scene, so they are valid only until TearDown destroys
    // it.
    InGameScript* panel = nullptr;
    game::MainButton* mainButton = nullptr;

    void TearDown() override {
        // The driver was constructed on *scene, so it goes before the scene it drives.
        driver.reset();
        scene.reset();  // its sources give their voices back to the device first
    }

    // The real scene with the panel under its canvas (and a stand-alone sound switch,
    // created after the audio player as the scene must), through its first frame.
    void Build(bool withMainButton = false) {
        scene = std::make_unique<engine::Scene>();
        game::GameScene::Build(*scene);
        // Build counts on the game scene having a node named Canvas under its root that carries a
        // MainCanvas; both lookups are dereferenced directly.
        engine::Node& canvasNode = *scene->root().FindChild("Canvas");
        engine::Node& panelNode = canvasNode.AddChild("InGamePanel");
        InGameScript& p = panelNode.AddComponent<InGameScript>();
        // The panel receives addresses of fixture members, not copies. That is what lets a test
        // identify the shown picture by pointer, and it requires the fixture's textures to outlive
        // the panel.
        p.soundOnTexture = &soundOn;
        p.SoundOffTexture = &soundOff;
        p.musicOnTexture = &musicOn;
        p.musicOffTexture = &musicOff;
        p.findOnTexture = &findOn;
        p.findOffTexture = &findOff;
        p.renewOnTexture = &renewOn;
        p.renewOffTexture = &renewOff;
        p.findImage = &panelNode.AddChild("Hint").AddComponent<engine::Image>();
        p.findText = &p.findImage->node()->AddChild("Count").AddComponent<engine::Text>();
        p.renewImage = &panelNode.AddChild("Reshuffle").AddComponent<engine::Image>();
        p.renewText = &p.renewImage->node()->AddChild("Count").AddComponent<engine::Text>();
        p.soundImage = &panelNode.AddChild("Sound").AddComponent<engine::Image>();
        p.musicImage = &panelNode.AddChild("Music").AddComponent<engine::Image>();
        p.numberColor = kNumberColor;
        game::MainCanvas& canvas = *canvasNode.GetComponent<game::MainCanvas>();
        // The wiring is finished before Awaken and the first step, so the scene starts with its
        // panel, pictures and texts already in place.
        canvas.inGameScript = &p;
        panel = &p;
        // Without a fader in the scene the pause takes effect at once.
        canvas.pauseScript = &canvasNode.AddChild("PausePanel").AddComponent<game::PauseScript>();
        if (withMainButton) {
            // The switch gets a node of its own instead of a place under the canvas, and its image
            // sits on that same node.
            engine::Node& buttonNode = scene->CreateNode("SoundSwitch");
            game::MainButton& b = buttonNode.AddComponent<game::MainButton>();
            b.soundOnTexture = &soundOn;
            b.SoundOffTexture = &soundOff;
            b.soundImage = &buttonNode.AddComponent<engine::Image>();
            mainButton = &b;
        }
        scene->Awaken();
        driver = std::make_unique<engine::HeadlessDriver>(*scene);
        driver->Step();  // scene start: preload and the home screen
    }

    // The level start of "continue": the screen reset that deals the stored level and
    // starts its entry animation; the gate is still closed afterwards.
    void StartLevel(int level) {
        // The level has to be stored first, since the reset below deals whatever level is stored.
        Settings::SetLevel(level);
        game::MainCanvas::Main()->Reset(true);
        // Set by hand because the level is started by a direct reset, without going through the
        // home screen's handlers.
        MainState::state = MainState::State::Ingame;
    }

    // Steps until the entry animation has opened the input gate.
    void OpenGate() {
        // The limit is 1800 steps, 30 seconds at 60 frames per second, so a gate that stays shut
        // ends in a failed assertion and not in an endless loop.
        for (int i = 0; i < 60 * 30 && !MainState::allowButton; ++i) driver->Step();
        ASSERT_TRUE(MainState::allowButton) << "the entry animation never opened the gate";
    }

    // Counts over the whole recording, not since the last call, so the result grows with each
    // play: after the third hint it is 3. Matching is by clip name, and each comparison adds 0 or
    // 1.
    int Played(TypeAudio sound) const {
        const std::string name = ClipName(sound);
        int n = 0;
        for (const auto& play : audio.plays()) n += play.clip == name;
        return n;
    }
    static std::string ClipName(TypeAudio sound) {
        // The enum's numeric value is the index into audioDict, so this needs a built scene with
        // its audio player.
        return game::MainAudio::Main()->audioDict[static_cast<std::size_t>(sound)]->clip->name;
    }
    // The click sound's source stands in for the effects as a group. Switched on, it is expected
    // at 1, while the music is expected at kMusicVolume.
    static float EffectsVolume() {
        return game::MainAudio::Main()
            ->audioDict[static_cast<std::size_t>(TypeAudio::SoundClick)]
            ->volume();
    }
    static float MusicVolume() {
        return game::MainAudio::Main()
            ->audioDict[static_cast<std::size_t>(TypeAudio::SoundBG)]
            ->volume();
    }
};

// One of the two counted buttons: its handler, its state on the panel and its sound.
struct CountedButton {
    // Pointers to members let one test body serve both buttons: panel->*b.counter reads findInt
    // for the hint and renewInt for the reshuffle. The name becomes part of the test's name.
    const char* name;
    // A plain function pointer is enough, because the lambdas in the tables capture nothing.
    void (*tap)(InGameScript&);
    int InGameScript::*counter;
    engine::Text* InGameScript::*text;
    engine::Image* InGameScript::*image;
    // These refer to fixture members by pointer to member because the tables are built before any
    // fixture object exists; a test resolves them with this->*.
    engine::Texture InGamePanelTest::*available;
    engine::Texture InGamePanelTest::*usedUp;
    TypeAudio sound;  // played by the board rules when they carry the request out
};

const CountedButton kHint{"hint",
                          [](InGameScript& p) { p.Find(); },
                          &InGameScript::findInt,
                          &InGameScript::findText,
                          &InGameScript::findImage,
                          &InGamePanelTest::findOn,
                          &InGamePanelTest::findOff,
                          TypeAudio::SoundFind};
const CountedButton kReshuffle{"reshuffle",
                               [](InGameScript& p) { p.ReNew(); },
                               &InGameScript::renewInt,
                               &InGameScript::renewText,
                               &InGameScript::renewImage,
                               &InGamePanelTest::renewOn,
                               &InGamePanelTest::renewOff,
                               TypeAudio::SoundRenew};

// InGamePanelTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CountedButtonTest : public InGamePanelTest,
                          public ::testing::WithParamInterface<CountedButton> {};

TEST_P(CountedButtonTest, GivesThreeUsesPerLevelThenShowsARedZeroWithTheUsedUpPicture) {
    const CountedButton& b = GetParam();
    Build();
    StartLevel(1);
    OpenGate();
    engine::Text& text = *(panel->*b.text);
    engine::Image& image = *(panel->*b.image);
    // Each pass taps once and expects 3 - use left: 2, 1, then 0. The sound is counted before any
    // frame is stepped, so the rules must carry the request out within the tap itself.
    for (int use = 1; use <= 3; ++use) {
        SCOPED_TRACE(use);
        b.tap(*panel);
        EXPECT_EQ(panel->*b.counter, 3 - use);
        EXPECT_EQ(text.text, std::to_string(3 - use));
        EXPECT_EQ(Played(b.sound), use) << "the board rules carry every use out";
        driver->StepSeconds(0.5);
        // After the third tap the count is 0, and its different colour and picture are checked
        // below the loop.
        if (use < 3) {
            EXPECT_EQ(text.color, kNumberColor);
            EXPECT_EQ(image.texture, &(this->*b.available));
        }
    }
    EXPECT_EQ(text.color, kRed);
    EXPECT_EQ(image.texture, &(this->*b.usedUp));

    // The button stays pressable and does nothing.
    b.tap(*panel);
    // A fourth tap must leave the counter at 0, not take it to -1, and the play count must stay at
    // 3.
    EXPECT_EQ(panel->*b.counter, 0);
    EXPECT_EQ(text.text, "0");
    EXPECT_EQ(text.color, kRed);
    EXPECT_EQ(image.texture, &(this->*b.usedUp));
    EXPECT_EQ(Played(b.sound), 3);
}

TEST_P(CountedButtonTest, SpendsAUseEvenWhenTheEndedLevelIgnoresTheRequest) {
    const CountedButton& b = GetParam();
    Build();
    StartLevel(1);
    OpenGate();
    // Only the rules are told that the level is over; the gate stays open, so the panel still
    // accepts the tap. The count then drops from 3 to 2 with no sound played, which shows that the
    // panel spends the use without asking whether the rules acted on it.
    game::MainObjControl::Instant()->typeAction->isGameOver = true;
    b.tap(*panel);
    EXPECT_EQ(panel->*b.counter, 2);
    EXPECT_EQ((panel->*b.text)->text, "2");
    EXPECT_EQ(Played(b.sound), 0);
}

INSTANTIATE_TEST_SUITE_P(InGamePanel, CountedButtonTest, ::testing::Values(kHint, kReshuffle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InGamePanelTest, GatedButtonsDoNothingDuringTheEntryAnimationWhileTheSwitchesWork) {
    Build();
    StartLevel(1);
    // The closed gate is the premise of the first half, so the test stops here if it does not
    // hold.
    ASSERT_FALSE(MainState::allowButton);
    const int typeBefore = Settings::GetType();

    // These four handlers obey the gate. The checks after them cover both what the panel shows and
    // what a request would have changed elsewhere: sounds played, the stored type, the time scale
    // and the pause flag.
    panel->Find();
    panel->ReNew();
    panel->Pause();
    panel->Swich();
    EXPECT_EQ(panel->findInt, 3);
    EXPECT_EQ(panel->renewInt, 3);
    EXPECT_EQ(panel->findText->text, "3");
    EXPECT_EQ(panel->renewText->text, "3");
    EXPECT_EQ(Played(TypeAudio::SoundFind), 0);
    EXPECT_EQ(Played(TypeAudio::SoundRenew), 0);
    EXPECT_EQ(Settings::GetType(), typeBefore);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(game::MainObjControl::Instant()->typeAction->isPause);

    // The sound and music switches ignore the gate. One click must change the stored value, the
    // picture and the volume together, and a second click must bring all three back.
    panel->SoundClick();
    EXPECT_EQ(prefs.GetInt("sound"), 0);
    EXPECT_EQ(panel->soundImage->texture, &soundOff);
    EXPECT_EQ(EffectsVolume(), 0.f);
    panel->MusicClick();
    EXPECT_EQ(prefs.GetInt("music"), 0);
    EXPECT_EQ(panel->musicImage->texture, &musicOff);
    EXPECT_EQ(MusicVolume(), 0.f);
    panel->SoundClick();
    panel->MusicClick();
    EXPECT_EQ(prefs.GetInt("sound"), 1);
    EXPECT_EQ(prefs.GetInt("music"), 1);
    EXPECT_EQ(panel->soundImage->texture, &soundOn);
    EXPECT_EQ(panel->musicImage->texture, &musicOn);
    EXPECT_EQ(EffectsVolume(), 1.f);
    EXPECT_EQ(MusicVolume(), game::MainAudio::kMusicVolume);

    // Once the gate is open the same taps count.
    OpenGate();
    panel->Swich();
    // The type is either 0 or 1, so 1 - typeBefore is the other one whichever the test started
    // with.
    EXPECT_EQ(Settings::GetType(), 1 - typeBefore);
    panel->Find();
    // One use spent and one sound played in total: the tap made while the gate was closed was
    // dropped, not kept until it opened.
    EXPECT_EQ(panel->findInt, 2);
    EXPECT_EQ(Played(TypeAudio::SoundFind), 1);
    panel->Pause();
    // The pause takes effect at the fade's middle step.
    driver->StepSeconds(2.0);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(game::MainObjControl::Instant()->typeAction->isPause);
}

TEST_F(InGamePanelTest, ResetRestoresCountsColourAndPicturesAndShowsThePanelOnlyWhenAsked) {
    Build();
    StartLevel(1);
    OpenGate();
    // Three rounds use up both counters, so the reset that follows has something to restore.
    for (int i = 0; i < 3; ++i) {
        panel->Find();
        panel->ReNew();
        driver->StepSeconds(0.5);
    }
    // Confirms the used-up look before the reset, by colour on one button and by picture on the
    // other; without it the later checks could pass on a panel that never changed.
    ASSERT_EQ(panel->findText->color, kRed);
    ASSERT_EQ(panel->renewImage->texture, &renewOff);

    // The first pass does the restoring. The second starts from full counts, so what it adds is
    // that a reset can also hide the panel and still leaves everything restored.
    for (const bool isActive : {true, false}) {
        SCOPED_TRACE(isActive);
        panel->Reset(isActive);
        EXPECT_EQ(panel->findInt, 3);
        EXPECT_EQ(panel->renewInt, 3);
        EXPECT_EQ(panel->findText->text, "3");
        EXPECT_EQ(panel->renewText->text, "3");
        EXPECT_EQ(panel->findText->color, kNumberColor);
        EXPECT_EQ(panel->renewText->color, kNumberColor);
        EXPECT_EQ(panel->findImage->texture, &findOn);
        EXPECT_EQ(panel->renewImage->texture, &renewOn);
        EXPECT_EQ(panel->node()->activeSelf(), isActive);
    }
}

struct StoredSwitches {
    // One row gives the two raw stored values and the state each switch must show for its own
    // value.
    int sound;  // stored before the reset
    int music;
    bool soundShowsOn;
    bool musicShowsOn;
};

class StoredSwitchTest : public InGamePanelTest,
                         public ::testing::WithParamInterface<StoredSwitches> {};

TEST_P(StoredSwitchTest, ResetShowsAnyValueButOneAsOffAndStoresItAsZero) {
    const StoredSwitches& c = GetParam();
    Build();
    // Written after Build, so that the explicit reset below is what meets these values, not the
    // start of the scene.
    prefs.SetInt("sound", c.sound);
    prefs.SetInt("music", c.music);
    panel->Reset(false);
    EXPECT_EQ(panel->soundImage->texture, c.soundShowsOn ? &soundOn : &soundOff);
    EXPECT_EQ(panel->musicImage->texture, c.musicShowsOn ? &musicOn : &musicOff);
    // The reset also rewrites the stored value: a 5 shows as off and becomes 0, while a 1 stays 1.
    EXPECT_EQ(prefs.GetInt("sound"), c.soundShowsOn ? 1 : 0);
    EXPECT_EQ(prefs.GetInt("music"), c.musicShowsOn ? 1 : 0);
    EXPECT_EQ(EffectsVolume(), c.soundShowsOn ? 1.f : 0.f);
    EXPECT_EQ(MusicVolume(), c.musicShowsOn ? game::MainAudio::kMusicVolume : 0.f);
}

INSTANTIATE_TEST_SUITE_P(
    InGamePanel, StoredSwitchTest,
    ::testing::Values(StoredSwitches{5, 1, false, true}, StoredSwitches{1, 5, true, false},
                      StoredSwitches{0, -1, false, false}, StoredSwitches{1, 1, true, true}),
    [](const auto& info) {
        // The row {0, -1} is named "sound0musicminus1".
        return "sound" + Number(info.param.sound) + "music" + Number(info.param.music);
    });

TEST_F(InGamePanelTest, FreshInstallResetShowsBothSwitchesOn) {
    Build();
    // The test stores nothing itself, so a switch with no saved choice has to come out on, unlike
    // one with a stored 0 or 5.
    panel->Reset(false);
    EXPECT_EQ(panel->soundImage->texture, &soundOn);
    EXPECT_EQ(panel->musicImage->texture, &musicOn);
    EXPECT_EQ(prefs.GetInt("sound"), 1);
    EXPECT_EQ(prefs.GetInt("music"), 1);
}

TEST_F(InGamePanelTest, BoardLabelForLevelTwelveReadsLevelTwelve) {
    Build();
    // The number is passed in directly, with no level dealt, and the label it changes belongs to
    // the board object, not to the panel.
    panel->ResetCurrentLevel(12);
    EXPECT_EQ(game::MainObjControl::Instant()->levelText->text, "level 12");
}

struct CreatedSwitch {
    int stored;  // -1: no "sound" key yet
    bool showsOn;
};

class MainButtonCreationTest : public InGamePanelTest,
                               public ::testing::WithParamInterface<CreatedSwitch> {};

TEST_P(MainButtonCreationTest, ShowsTheStoredStateWhenCreatedAndWritesItBack) {
    const CreatedSwitch& c = GetParam();
    // This has to come before Build, because the switch takes up its stored state while Build
    // runs. The row with -1 leaves the key absent.
    if (c.stored >= 0) prefs.SetInt("sound", c.stored);
    Build(/*withMainButton=*/true);
    ASSERT_EQ(game::MainButton::Main(), mainButton);
    EXPECT_EQ(mainButton->soundOn, c.showsOn);
    EXPECT_EQ(mainButton->soundImage->texture, c.showsOn ? &soundOn : &soundOff);
    // The fallback of -1 matches neither expected value, so a key that was never written fails the
    // check.
    EXPECT_EQ(prefs.GetInt("sound", -1), c.showsOn ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(MainButton, MainButtonCreationTest,
                         ::testing::Values(CreatedSwitch{-1, true}, CreatedSwitch{1, true},
                                           CreatedSwitch{0, false}, CreatedSwitch{5, false}),
                         [](const auto& info) {
                             // The -1 row means that no key exists, so it is named "absent"; the
                             // others become "stored1", "stored0" and "stored5".
                             return info.param.stored < 0 ? std::string("absent")
                                                          : "stored" + Number(info.param.stored);
                         });

TEST_F(InGamePanelTest, MainButtonTogglesOnlyWhileTheGateIsOpen) {
    Build(/*withMainButton=*/true);
    // The gate is static state, so its closed position is checked, not assumed. Unlike the panel's
    // own sound switch, this one must ignore a tap while the gate is closed.
    ASSERT_FALSE(MainState::allowButton);
    mainButton->ChangeSound();
    EXPECT_TRUE(mainButton->soundOn);
    EXPECT_EQ(prefs.GetInt("sound"), 1);

    // Opened by hand, since no level is started here and so no entry animation is run to open it.
    MainState::allowButton = true;
    mainButton->ChangeSound();
    EXPECT_FALSE(mainButton->soundOn);
    EXPECT_EQ(mainButton->soundImage->texture, &soundOff);
    EXPECT_EQ(prefs.GetInt("sound"), 0);
    EXPECT_EQ(EffectsVolume(), 0.f);
    mainButton->ChangeSound();
    EXPECT_TRUE(mainButton->soundOn);
    EXPECT_EQ(mainButton->soundImage->texture, &soundOn);
    EXPECT_EQ(prefs.GetInt("sound"), 1);
    EXPECT_EQ(EffectsVolume(), 1.f);
}

TEST_F(InGamePanelTest, MainButtonUpdateSoundSetsTheGivenStateWhateverItShowed) {
    Build(/*withMainButton=*/true);
    // Each state is set twice in a row. A call that merely toggled would fail on the second false,
    // turning the sound back on. The gate is not opened first, so setting the state directly must
    // not depend on it.
    for (const bool on : {false, false, true, true}) {
        SCOPED_TRACE(on);
        mainButton->UpdateSound(on);
        EXPECT_EQ(mainButton->soundOn, on);
        EXPECT_EQ(mainButton->soundImage->texture, on ? &soundOn : &soundOff);
        EXPECT_EQ(prefs.GetInt("sound"), on ? 1 : 0);
        EXPECT_EQ(EffectsVolume(), on ? 1.f : 0.f);
    }
}

}  // namespace
