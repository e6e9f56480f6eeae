// Test fixture for the screen flow: the real game scene with every screen present and wired
// (the parts the scene does not build yet are added here), on an in-memory store and a
// recording audio device, driven headless, with helpers to watch fades and play levels.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/Autoplayer.h"
#include "board/TypeAction.h"
#include "board/bar.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Input.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/App.h"
#include "engine/services/Random.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/tasks/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/AddSelectItem.h"
#include "flow/AdsController.h"
#include "flow/BackGroundScript.h"
#include "flow/FaderControl.h"
#include "flow/InGameScript.h"
#include "flow/ListenBackButton.h"
#include "flow/LostScript.h"
#include "flow/MainAudio.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/PauseScript.h"
#include "flow/SelectLevelScript.h"
#include "flow/Settings.h"
#include "flow/StarControl.h"
#include "flow/StartGameScript.h"
#include "flow/WinScript.h"
#include "platform/headless/HeadlessDriver.h"
#include "scene/GameScene.h"
#include "tests/GameWorld.h"

namespace game::test {

class FlowScene {
  public:
    // Each half of the fade; not a whole number of frames, so the frame in which the
    // image first reaches full cover is unambiguous.
    static constexpr float kFade = 0.26f;

    GameWorld world{11};  // first: outlives the scene
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    MainCanvas* canvas = nullptr;
    MainObjControl* board = nullptr;

    FlowScene() {
        GameScene::Build(scene);
        engine::Node& canvasNode = *scene.root().FindChild("Canvas");
        canvas = canvasNode.GetComponent<MainCanvas>();
        CompleteScreens(scene.root(), canvasNode, *canvas);
        scene.Awaken();
        board = MainObjControl::Instant();
        driver.Step();  // scene start: preload and the home screen
    }

    // --- the screens
    StartGameScript& home() const { return *canvas->startGameScript; }
    BackGroundScript& background() const { return *canvas->backGroundScript; }
    InGameScript& inGame() const { return *canvas->inGameScript; }
    SelectLevelScript& select() const { return *canvas->selectLevelScript; }
    WinScript& win() const { return *canvas->winScript; }
    LostScript& lost() const { return *canvas->lostScript; }
    PauseScript& pause() const { return *canvas->pauseScript; }
    FaderControl& fader() const { return *canvas->faderScript; }
    TypeAction& rules() const { return *board->typeAction; }
    bar& timer() const { return *board->barScript; }

    static bool Shown(const engine::Component& c) { return c.node()->activeInHierarchy(); }

    // What is on screen, as the player sees it, in one comparable value.
    struct Screens {
        bool home, background, inGame, select, win, lost, pause;
        bool operator==(const Screens&) const = default;
        friend void PrintTo(const Screens& s, std::ostream* os) {
            *os << "{home " << s.home << ", background " << s.background << ", in-game " << s.inGame
                << ", select " << s.select << ", win " << s.win << ", lost " << s.lost << ", pause "
                << s.pause << "}";
        }
    };
    Screens OnScreen() const {
        return {Shown(home()), Shown(background()), Shown(inGame()), Shown(select()),
                Shown(win()),  Shown(lost()),       Shown(pause())};
    }
    static constexpr Screens kHome{true, true, false, false, false, false, false};
    static constexpr Screens kSelect{false, true, false, true, false, false, false};
    static constexpr Screens kPlaying{false, false, true, false, false, false, false};
    static constexpr Screens kWon{false, false, true, false, true, false, false};
    static constexpr Screens kLost{false, false, true, false, false, true, false};
    static constexpr Screens kPaused{false, false, true, false, false, false, true};

    // --- fades
    struct FadeRun {
        uint64_t changeFrame = 0;  // first frame after which `changed` held
        uint64_t coverFrame = 0;   // first frame that ended with the image fully opaque
        bool imageOffAtEnd = false;
    };
    // Steps frame by frame until the fade started by the last handler has cleared,
    // noting when `changed` first held and when the image first reached full cover.
    FadeRun StepThroughFade(const std::function<bool()>& changed) {
        FadeRun run;
        for (int i = 0; i < 600; ++i) {
            driver.Step();
            const uint64_t frame = engine::Time::frameCount();
            if (!run.changeFrame && changed()) run.changeFrame = frame;
            if (!run.coverFrame && fader().image->color.w == 1.f) run.coverFrame = frame;
            if (!fader().image->enabled()) break;
        }
        run.imageOffAtEnd = !fader().image->enabled() && fader().image->color.w == 0.f;
        return run;
    }
    // The change a handler asked for happened under the fade's full cover: in the frame
    // after the image first became fully opaque, never before, and the fade then cleared.
    void ExpectChangeUnderCover(const std::function<bool()>& changed) {
        ASSERT_TRUE(fader().image->enabled()) << "the handler started no fade";
        ASSERT_FALSE(changed()) << "changed before the fade covered the screen";
        const FadeRun run = StepThroughFade(changed);
        ASSERT_NE(run.coverFrame, 0u);
        EXPECT_EQ(run.changeFrame, run.coverFrame + 1);
        EXPECT_TRUE(run.imageOffAtEnd);
    }
    // Lets a running fade finish without looking at it.
    void FinishFade() {
        for (int i = 0; i < 600 && fader().image->enabled(); ++i) driver.Step();
    }

    // --- play
    // Home -> selection -> level `level`, through the home screen's handlers.
    void StartLevelFromHome(int level) {
        home().StartPlayGame();
        FinishFade();
        home().StartPlayLevel(level);
        FinishFade();
    }
    // Steps until the board entry animation has opened the input gate.
    void WaitForGate() {
        for (int i = 0; i < 60 * 30 && !MainState::allowButton; ++i) driver.Step();
        ASSERT_TRUE(MainState::allowButton);
    }
    // Plays the level on screen through tile taps until `pairsLeft` pairs remain (0 wins
    // it); returns false if it did not get there within the level's time.
    bool PlayUntil(int pairsLeft) {
        WaitForGate();
        Autoplayer player(5);
        for (int i = 0; i < 60 * 400; ++i) {
            if (MainState::state != MainState::State::Ingame) break;
            if (rules().winValue - rules().number <= pairsLeft) return true;
            if (engine::Node* tile = player.NextTap(engine::Time::realtimeSinceStartup())) {
                engine::Input::QueuePointer(engine::PointerPhase::Down, tile);
                engine::Input::QueuePointer(engine::PointerPhase::Up, tile);
            }
            driver.Step();
        }
        return pairsLeft == 0 && MainState::state == MainState::State::GameOver;
    }
    // Plays the level to the win, rated `stars` by the share of the time used when the
    // last pair is taken.
    bool WinWithStars(int stars) {
        if (!PlayUntil(1)) return false;
        const float share = stars == 3 ? 0.5f : stars == 2 ? 0.85f : 0.95f;
        timer().timer = share * timer().duration;
        return PlayUntil(0);
    }
    // Steps until the win screen's buttons open (the stars are done).
    void WaitForWinButtons() {
        for (int i = 0; i < 60 * 5 && !win().allowButton; ++i) driver.Step();
        ASSERT_TRUE(win().allowButton);
    }

    // --- audio
    const std::string& ClipOf(TypeAudio type) const {
        return MainAudio::Main()->audioDict[static_cast<int>(type)]->clip->name;
    }
    std::vector<double> PlayTimes(TypeAudio type) const {
        std::vector<double> times;
        for (const auto& p : world.audio.plays()) {
            if (p.clip == ClipOf(type)) times.push_back(p.time);
        }
        return times;
    }

    // --- store
    std::map<std::string, int> Stored() const {
        return {world.prefs.entries().begin(), world.prefs.entries().end()};
    }

  private:
    template <class T>
    static T& Widget(engine::Node& parent, const std::string& name) {
        engine::Node& n = parent.AddChild(name);
        n.AddComponent<engine::RectTransform>();
        return n.AddComponent<T>();
    }

    // Whatever the scene does not provide yet is added the way the scene will lay it out.
    static void CompleteScreens(engine::Node& root, engine::Node& canvasNode, MainCanvas& c) {
        if (!c.backGroundScript) {
            c.backGroundScript =
                &canvasNode.AddChild("BackGround").AddComponent<BackGroundScript>();
        }
        if (!c.faderScript) {
            engine::Node& n = canvasNode.AddChild("Fader");
            n.AddComponent<engine::RectTransform>();
            engine::Image& image = n.AddComponent<engine::Image>();
            image.color = {0.1f, 0.2f, 0.3f, 1.f};
            image.SetEnabled(false);
            FaderControl& fader = n.AddComponent<FaderControl>();
            fader.image = &image;
            c.faderScript = &fader;
        }
        c.faderScript->durationFade = kFade;
        if (!c.pauseScript) {
            c.pauseScript = &canvasNode.AddChild("PausePanel").AddComponent<PauseScript>();
        }
        if (!c.inGameScript) {
            engine::Node& n = canvasNode.AddChild("InGamePanel");
            InGameScript& panel = n.AddComponent<InGameScript>();
            panel.musicImage = &Widget<engine::Image>(n, "Music");
            panel.soundImage = &Widget<engine::Image>(n, "Sound");
            panel.findImage = &Widget<engine::Image>(n, "Find");
            panel.renewImage = &Widget<engine::Image>(n, "Renew");
            panel.findText = &Widget<engine::Text>(n, "FindCount");
            panel.renewText = &Widget<engine::Text>(n, "RenewCount");
            c.inGameScript = &panel;
        }
        if (!c.selectLevelScript) {
            // An empty grid: the cells are the selection screen's own business.
            engine::Node& n = canvasNode.AddChild("SelectPanel");
            SelectLevelScript& select = n.AddComponent<SelectLevelScript>();
            select.rec = &n.AddComponent<engine::RectTransform>();
            select.scaler = &n.AddComponent<engine::Canvas>();
            select.addScript = &n.AddChild("Grid").AddComponent<AddSelectItem>();
            c.selectLevelScript = &select;
        }
        WinScript& win = *c.winScript;
        if (!win.rec) win.rec = &win.node()->AddComponent<engine::RectTransform>();
        StarControl** stars[] = {&win.star1, &win.star2, &win.star3};
        for (int i = 0; i < 3; ++i) {
            if (*stars[i]) continue;
            engine::Node& slot = win.node()->AddChild("Star" + std::to_string(i + 1));
            StarControl& star = slot.AddComponent<StarControl>();
            star.starObj = &slot.AddChild("Star");
            *stars[i] = &star;
        }
        if (!win.lvText) win.lvText = &Widget<engine::Text>(*win.node(), "Level");
        LostScript& lost = *c.lostScript;
        if (!lost.rec) lost.rec = &lost.node()->AddComponent<engine::RectTransform>();
        if (!lost.lvText) lost.lvText = &Widget<engine::Text>(*lost.node(), "Level");
        if (!root.GetComponentInChildren<AdsController>()) {
            AdsController& ads = root.AddChild("Ads").AddComponent<AdsController>();
            ads.appId = "test-app";
            ads.bannerId = "test-banner";
            ads.fullPanelId = "test-interstitial";
        }
        if (!root.GetComponentInChildren<ListenBackButton>()) {
            canvasNode.AddChild("BackKey").AddComponent<ListenBackButton>();
        }
    }
};

}  // namespace game::test
