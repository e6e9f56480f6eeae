// critter-link in the browser: sets up prefs, log and random generator, then hands one
// frame at a time to the page's animation callback, at most 60 a second whatever the
// display's rate. main() opens the window and returns; the scene is built in the next
// animation frame and first drawn in the one after, so a slow phone's start is three
// shorter tasks, not one long one that holds up every input. Everything the frames use
// lives on the heap for as long as the page. The board pictures arrive behind the home
// screen (WebPictures), the music behind them (SceneClips); a hidden page is the run's Hidden event
// (WebPage, AwayFromGame).
//
// For the page's test the game also answers three calls: critter_web_probe (the state, where
// things show in CSS pixels, whether a press is held), critter_web_next_tap (the next tile a
// player would tap) and critter_web_hold_clock (holds the level's countdown while the test's
// taps are in flight, bar::held); and it logs "critter-web: pairs removed N of M" whenever
// that figure moves. The page itself never calls them: nothing a player reaches does.
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "app/Autoplayer.h"
#include "app/CommandLine.h"
#include "app/DesktopRun.h"
#include "board/TypeAction.h"
#include "board/bar.h"
#include "engine/assets/Resources.h"
#include "engine/render/Fonts.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/App.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/tasks/Time.h"
#include "engine/text/Catalogue.h"
#include "engine/ui/RectTransform.h"
#include "flow/FaderControl.h"
#include "flow/InGameScript.h"
#include "flow/ItemUnit.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/PauseScript.h"
#include "flow/SelectLevelScript.h"
#include "flow/Settings.h"
#include "flow/StartGameScript.h"
#include "flow/WinScript.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebPictures.h"
#include "platform/web/WebPrefs.h"
#include "scene/SceneClips.h"

namespace {

// Where --preload-file mounts the build's assets in the page's file system.
constexpr const char* kAssetRoot = "/assets";
// The game's frame rate; faster displays skip animation frames to keep to it.
constexpr double kFrameMs = 1000.0 / 60.0;

struct WebApp {
    explicit WebApp(const game::CommandLine::Options& options)
        : run(options, std::chrono::steady_clock::now()) {}

    engine::WebPrefs prefs;
    game::DesktopRun run;
    std::optional<game::Autoplayer> player;  // made on the first critter_web_next_tap
    double playerClock = 0.0;                // s, the player's own: the test taps at once
    int loggedRemovals = -1;
    std::string probe;
    // Frame cost inside the game (input, scene, render), since the last probe.
    double frameMsSum = 0.0;
    double frameMsMax = 0.0;
    int framesMeasured = 0;
    bool sceneStarted = false;
    bool shownFirst = false;
    bool picturesIn = false;
    bool musicIn = false;      // its package follows the pictures'
    bool askedToKeep = false;  // once a level is won, once a visit
    double nextFrameAt = 0.0;  // ms, emscripten_get_now's clock
};

WebApp* g_app = nullptr;

void LogRemovals(WebApp& app) {
    const game::MainObjControl* board = game::MainObjControl::Instant();
    if (!board || !board->typeAction) return;
    const game::TypeAction& rules = *board->typeAction;
    if (rules.number == app.loggedRemovals) return;
    app.loggedRemovals = rules.number;
    engine::Log::Info("critter-web: pairs removed " + std::to_string(rules.number) + " of " +
                      std::to_string(rules.winValue));
}

void StartScene(WebApp& app);

void Frame(void* arg) {
    WebApp& app = *static_cast<WebApp*>(arg);
    if (!app.sceneStarted) {
        app.sceneStarted = true;
        StartScene(app);
        return;
    }
    const double t0 = emscripten_get_now();
    // A little early still counts, so a 60 Hz display never drops one to jitter; falling
    // behind by more than a frame starts the count again instead of rushing to catch up.
    if (t0 < app.nextFrameAt - 2.0) return;
    app.nextFrameAt = t0 > app.nextFrameAt + kFrameMs ? t0 + kFrameMs : app.nextFrameAt + kFrameMs;
    if (!app.picturesIn) app.picturesIn = engine::WebPictures::Poll();
    if (!app.musicIn && game::SceneClips::PollMusic()) {
        app.musicIn = true;
        engine::WebPage::MusicIn();
    }
    app.run.RunOneFrame();
    const double ms = emscripten_get_now() - t0;
    app.frameMsSum += ms;
    app.frameMsMax = std::max(app.frameMsMax, ms);
    ++app.framesMeasured;
    LogRemovals(app);
    // Progress worth keeping: from the first won level on, the browser may keep it through
    // storage pressure.
    if (!app.askedToKeep && game::Settings::GetMaxLevel() > 1) {
        app.askedToKeep = true;
        engine::WebPrefs::AskToKeep();
    }
    if (!app.shownFirst) {
        app.shownFirst = true;
        engine::WebPage::FirstFrameShown();
    }
}

// Active or not: before the first frame the home screen may not be switched on yet.
engine::Node* FindAny(engine::Node& n, const std::string& name) {
    if (n.name() == name) return &n;
    for (std::size_t i = 0; i < n.childCount(); ++i) {
        if (engine::Node* found = FindAny(n.child(i), name)) return found;
    }
    return nullptr;
}

// A page cannot close itself, and a button that does nothing visible is worse than none:
// the browser's own back (from the home screen) and tab controls leave the game on the web.
// The home screen's row of round buttons closes up around the gap.
void DropExit(engine::Node& home) {
    engine::Node* exit = FindAny(home, "ExitButton");
    engine::Node* caption = FindAny(home, "ExitButtonCaption");
    engine::Node* rate = FindAny(home, "RateButton");
    engine::Node* more = FindAny(home, "MoreButton");
    if (!exit || !caption || !rate || !more) return;
    exit->SetActive(false);
    caption->SetActive(false);
    const float x = (rate->GetComponent<engine::RectTransform>()->anchoredPosition.x +
                     more->GetComponent<engine::RectTransform>()->anchoredPosition.x) /
                    2.f;
    for (const char* name :
         {"RateButton", "RateButtonCaption", "MoreButton", "MoreButtonCaption"}) {
        if (engine::Node* n = FindAny(home, name)) {
            if (auto* rect = n->GetComponent<engine::RectTransform>())
                rect->anchoredPosition.x -= x;
        }
    }
}

// "[x,y]" in CSS pixels of the canvas, or null.
std::string PointOf(engine::Node* node) {
    if (!node || !node->scene()) return "null";
    const std::optional<glm::vec2> px = engine::HeadlessDriver(*node->scene()).ScreenPointOf(*node);
    if (!px) return "null";
    const glm::vec2 css = *px / engine::WebCanvas::pixelsPerCssPixel();
    char text[48];
    std::snprintf(text, sizeof text, "[%.1f,%.1f]", css.x, css.y);
    return text;
}

// The interstitial card while one is up, "[x,y,width,height]" in CSS pixels, or null.
std::string AdCard() {
    const engine::AdsSdk::Placeholder card = engine::AdsSdk::InterstitialPlaceholder();
    if (!card.visible) return "null";
    const glm::vec2 s = engine::WebCanvas::pixelsPerCssPixel();
    char text[80];
    std::snprintf(text, sizeof text, "[%.1f,%.1f,%.1f,%.1f]", card.rect.x / s.x, card.rect.y / s.y,
                  card.rect.width / s.x, card.rect.height / s.y);
    return text;
}

const char* StateName(game::MainState::State s) {
    switch (s) {
        case game::MainState::State::Home:
            return "Home";
        case game::MainState::State::Ingame:
            return "Ingame";
        case game::MainState::State::GameOver:
            return "GameOver";
        case game::MainState::State::Select:
            return "Select";
        case game::MainState::State::Waiting:
            return "Waiting";
    }
    return "?";
}

void StartScene(WebApp& app) {
    // With no --trace file to open, building the scene cannot fail.
    app.run.StartScene();
    if (game::MainCanvas* canvas = game::MainCanvas::Main())
        DropExit(*canvas->startGameScript->node());
    engine::WebPage::Install([] { return game::MainState::state == game::MainState::State::Home; });
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* critter_web_probe() {
    WebApp& app = *g_app;
    game::MainCanvas* canvas = game::MainCanvas::Main();
    game::MainObjControl* board = game::MainObjControl::Instant();
    if (!canvas || !board) return "{}";
    const game::TypeAction& rules = *board->typeAction;
    engine::Node* cell = nullptr;
    const auto& cells = canvas->selectLevelScript->listUnit;
    const int maxLevel = game::Settings::GetMaxLevel();
    if (const int open = game::Settings::PlayableLevel(maxLevel);
        open <= static_cast<int>(cells.size())) {
        cell = cells[static_cast<std::size_t>(open - 1)]->node();
    }
    const bool fading =
        canvas->faderScript && canvas->faderScript->image && canvas->faderScript->image->enabled();
    char numbers[352];
    std::snprintf(numbers, sizeof numbers,
                  "\"state\":\"%s\",\"allowButton\":%s,\"fading\":%s,\"selected\":%s,"
                  "\"paused\":%s,\"removed\":%d,\"pairs\":%d,\"winShown\":%s,\"level\":%d,"
                  "\"maxLevel\":%d,\"star1\":%d,\"frameMs\":%.3f,\"frameMaxMs\":%.3f,"
                  "\"frames\":%d,\"held\":%s,\"pauseShown\":%s",
                  StateName(game::MainState::state),
                  game::MainState::allowButton ? "true" : "false", fading ? "true" : "false",
                  rules.pos1 ? "true" : "false", rules.isPause ? "true" : "false", rules.number,
                  rules.winValue, canvas->winScript->allowButton ? "true" : "false",
                  game::Settings::GetLevel(), maxLevel, game::Settings::GetStar(1),
                  app.framesMeasured ? app.frameMsSum / app.framesMeasured : 0.0, app.frameMsMax,
                  app.framesMeasured, app.run.pointerHeld() ? "true" : "false",
                  canvas->pauseScript->node()->activeInHierarchy() ? "true" : "false");
    app.frameMsSum = app.frameMsMax = 0.0;
    app.framesMeasured = 0;
    app.probe =
        std::string("{") + numbers +
        ",\"play\":" + PointOf(canvas->startGameScript->node()->FindActive("PlayButton")) +
        ",\"cell\":" +
        PointOf(game::MainState::state == game::MainState::State::Select ? cell : nullptr) +
        ",\"exit\":" + PointOf(canvas->startGameScript->node()->FindActive("ExitButton")) +
        ",\"pauseButton\":" + PointOf(canvas->inGameScript->node()->FindActive("PauseButton")) +
        ",\"continue\":" + PointOf(canvas->winScript->node()->FindActive("ContinueButton")) +
        ",\"adCard\":" + AdCard() + "}";
    return app.probe.c_str();
}

// Where the next tap of a pair goes ("[x,y]" CSS pixels), or null while there is none.
EMSCRIPTEN_KEEPALIVE const char* critter_web_next_tap() {
    WebApp& app = *g_app;
    if (!app.player) app.player.emplace(1);
    app.playerClock += 1000.0;  // past any of the player's pauses
    app.probe = PointOf(app.player->NextTap(app.playerClock));
    return app.probe.c_str();
}

// 1: the level's countdown stands still (the rest of the level goes on); 0: it runs again.
EMSCRIPTEN_KEEPALIVE void critter_web_hold_clock(int held) {
    game::MainObjControl* board = game::MainObjControl::Instant();
    if (board && board->barScript) board->barScript->held = held != 0;
}
}

int main() {
    engine::Random::SeedFromSystem();
    engine::Resources::SetRoot(kAssetRoot);
    // The page chose it (?lang=, else navigator.languages) and says it in its own cards too.
    engine::Catalogue::Load(emscripten_run_script_string("Module.language || 'en'"));
    engine::Fonts::SetLanguage(engine::Catalogue::language());
    const bool picturesLater = engine::WebPictures::Announce(kAssetRoot);
    game::SceneClips::SetMusicLater(true);
    game::CommandLine::Options options;
    g_app = new WebApp(options);
    engine::PrefsStore::Install(&g_app->prefs);
    g_app->run.OnEvent([](const engine::RunEvent& e) {
        if (e.kind != engine::LifeEvent::QuitRequested || !engine::App::quitRequested()) return;
        // A page cannot close itself: quitting keeps the progress and the home screen.
        engine::App::ClearQuit();
        engine::PrefsStore::Current().Flush();
        if (game::MainCanvas* canvas = game::MainCanvas::Main()) canvas->Reset(false);
    });
    if (!g_app->run.OpenWindow()) {
        // On the web the only thing the window waits on is the context; the page says so
        // to the player, who would otherwise watch a full loading bar forever.
        engine::Log::Error("critter-web: no WebGL 2 context; the game cannot start here");
        engine::WebPage::NoWebGl2();
        return 1;
    }
    g_app->picturesIn = !picturesLater;
    // 0 frames per second: the browser's animation frames drive the loop, Frame paces it.
    emscripten_set_main_loop_arg(Frame, g_app, 0, 0);
    return 0;
}
