// The windowed run's configuration of the run loop: the scene, the direct start, the
// frame limit, the screenshot, the trace (and the window tests' clock hold that comes with
// it) and the start-up log line.
#include "app/DesktopRun.h"

// Builds without the window backend have no GLFW, GLES or OpenAL to compile against;
// main() then refuses to open a window.
#if CRITTER_HAS_WINDOW

#include <cstdio>

#include "app/AwayFromGame.h"
#include "app/BuildScene.h"
#include "app/DirectStart.h"
#include "app/TestClockHold.h"
#include "app/TraceWriter.h"
#include "engine/services/Log.h"
#include "engine/store/PrefsStore.h"
#include "engine/tasks/Time.h"
#include "engine/ui/Letterbox.h"
#include "flow/MainCanvas.h"
#include "flow/SecondGameScript.h"
#include "platform/gl/WindowBackend.h"
#include "platform/gl/WindowGeometry.h"

namespace game {
namespace {

double Seconds(DesktopRun::Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

DesktopRun::DesktopRun(const CommandLine::Options& options, Clock::time_point started)
    : options_(options), started_(started) {}

DesktopRun::~DesktopRun() {
    Finish();
}

engine::RunDesc DesktopRun::Describe() {
    engine::RunDesc desc;
    desc.init = [](engine::Scene& scene) { BuildScene(scene); };
    if (player_) {
        // The built-in player's taps, seen in the window; the run ends with its levels.
        desc.input = [this](engine::Scene&) {
            player_->Play(*loop_->router());
            return !player_->doneAndShown(engine::Time::realtimeSinceStartup());
        };
    }
    desc.frame = [this](engine::Scene&) {
        if (trace_) TestClockHold::Apply();  // a window test's hold, from the next frame on
        // The player starts a --start-level itself, as the headless run does.
        if (loop_->frames() == 0 && options_.startLevel && !player_) {
            DirectStart::Level(options_.startLevel);
        }
        // The built-in player would stop at the card: a demo keeps to the line.
        if (loop_->frames() == 0 && !player_) TellOfAnotherGame();
        return !options_.frames || loop_->frames() + 1 < static_cast<uint64_t>(*options_.frames);
    };
    desc.presented = [this](engine::Scene& scene) {
        if (trace_) {
            trace_->AfterFrame(scene, backend_->windowPerFramebufferPixel(),
                               glm::vec2(backend_->letterbox().origin));
        }
        if (loop_->frames() == 1) LogFirstFrame();
    };
    desc.event = [this](const engine::RunEvent& e) {
        HandleAwayFromGame(e);
        if (player_) player_->OnLifeEvent(e);
        if (onEvent_) onEvent_(e);
    };
    desc.cleanup = [this](engine::Scene& scene) {
        // The run ended between frames (window closed): draw the scene as it stands.
        backend_->CaptureIfMissed(scene);
        backend_->LogRenderFigures();
        if (trace_ && !trace_->Close()) traceFailed_ = true;
        trace_.reset();
    };
    return desc;
}

bool DesktopRun::OpenWindow() {
    engine::GlfwWindow::Config config;
    config.width = options_.width;
    config.height = options_.height;
    config.maxSide = CommandLine::kMaxSide;
    config.minSize = {engine::Letterbox::kSmallestWidth, engine::Letterbox::kSmallestHeight};
    config.scaleToMonitor = !options_.sizeGiven;
    config.fullscreen = options_.fullscreen;
    if (!options_.sizeGiven) config.geometryPath = engine::WindowGeometry::DefaultPath();
    backend_ = engine::WindowBackend::Open(config);
    if (!backend_) return false;
    if (!options_.screenshotPath.empty()) backend_->CaptureLastFrameTo(options_.screenshotPath);
    return true;
}

bool DesktopRun::StartScene() {
    if (!backend_) return false;
    if (options_.autoplay) player_.emplace(options_, ScreenAutoplay::Hooks{});
    loop_.emplace(*backend_, Describe());
    loop_->Start();
    sceneBuiltAt_ = Clock::now();
    if (!options_.tracePath.empty()) {
        trace_ = std::make_unique<TraceWriter>(options_.tracePath);
        if (!trace_->open()) return false;
        TestClockHold::Listen();
    }
    return true;
}

bool DesktopRun::RunOneFrame() {
    return loop_ && loop_->RunOneFrame();
}

void DesktopRun::WaitForNextFrame() {
    if (loop_) loop_->WaitForNextFrame();
}

bool DesktopRun::pointerHeld() {
    return loop_ && loop_->router() && loop_->router()->held();
}

// A player who started the game from a menu never sees stderr, so the window says what the
// store's line says. A headless run has nobody to ask and keeps to the line.
void DesktopRun::TellOfAnotherGame() {
    if (!engine::PrefsStore::Current().heldByAnotherGame()) return;
    MainCanvas* canvas = MainCanvas::Main();
    if (canvas && canvas->secondGameScript) canvas->secondGameScript->Show();
}

void DesktopRun::LogFirstFrame() const {
    // Where start-up went, so a slow start can be traced to its phase.
    const Clock::time_point shown = Clock::now();
    const Clock::time_point windowOpenAt = backend_->openedAt();
    const Clock::time_point firstRenderAt = backend_->firstPresentAt();
    char line[160];
    std::snprintf(line, sizeof line,
                  "first frame shown %.0f ms after start (window %.0f ms, scene build %.0f ms, "
                  "scene start %.0f ms, first draw %.0f ms)",
                  1000.0 * Seconds(shown - started_), 1000.0 * Seconds(windowOpenAt - started_),
                  1000.0 * Seconds(sceneBuiltAt_ - windowOpenAt),
                  1000.0 * Seconds(firstRenderAt - sceneBuiltAt_),
                  1000.0 * Seconds(shown - firstRenderAt));
    engine::Log::Info(line);
}

int DesktopRun::Finish() {
    if (backend_) {
        loop_.reset();
        captureFailed_ = backend_->captureFailed();
        backend_.reset();
    }
    return captureFailed_ || traceFailed_ ? 1 : 0;
}

}  // namespace game

#endif  // CRITTER_HAS_WINDOW
