// The windowed frame: events, scene, draw, present; and frame pacing between frames.
#include "app/DesktopRun.h"

// Builds without the window backend have no GLFW, GLES or OpenAL to compile against;
// main() then refuses to open a window.
#if CRITTER_HAS_WINDOW

#include <algorithm>
#include <cstdio>
#include <thread>

#include "app/BuildScene.h"
#include "app/DirectStart.h"
#include "app/TraceWriter.h"
#include "platform/App.h"
#include "platform/AudioDevice.h"
#include "platform/ImageWrite.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PointerRouter.h"
#include "platform/PrefsStore.h"
#include "platform/Time.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlfwWindow.h"
#include "platform/gl/OpenALAudio.h"

namespace game {
namespace {

// Within this much of the pacing deadline a frame counts as already paced (by vsync):
// sleeping so little would only make the next swap miss its vertical blank.
constexpr auto kPaceSlack = std::chrono::milliseconds(1);

double Seconds(DesktopRun::Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

DesktopRun::DesktopRun(const CommandLine::Options& options, Clock::time_point started)
    : options_(options), started_(started) {}

DesktopRun::~DesktopRun() {
    Finish();
}

bool DesktopRun::Start() {
    engine::GlfwWindow::Config config;
    config.width = options_.width;
    config.height = options_.height;
    config.maxSide = CommandLine::kMaxSide;
    window_ = engine::GlfwWindow::Open(config);
    if (!window_) return false;
    renderer_ = std::make_unique<engine::GlRenderer>();
    windowOpenAt_ = Clock::now();

    audio_ = engine::OpenALAudio::Open();
    if (audio_) {
        engine::AudioDevice::Install(audio_.get());
    } else {
        engine::Log::Info("no sound device; running silent");
    }

    buttons_.reserve(64);
    scene_ = std::make_unique<engine::Scene>();
    BuildScene(*scene_);
    scene_->Awaken();
    router_ = std::make_unique<engine::PointerRouter>(*scene_);
    sceneBuiltAt_ = Clock::now();
    if (!options_.tracePath.empty()) {
        trace_ = std::make_unique<TraceWriter>(options_.tracePath);
        if (!trace_->open()) return false;
    }
    return true;
}

bool DesktopRun::RunOneFrame() {
    if (!scene_) return false;
    window_->PollEvents();
    engine::App::ReapOpeners();
    if (window_->closeRequested() || engine::App::quitRequested()) return false;

    const Clock::time_point now = Clock::now();
    const int fps = std::max(engine::Time::targetFrameRate(), 1);
    const double dt =
        lastFrame_ ? std::clamp(Seconds(now - *lastFrame_), 0.0, kMaxFrameSeconds) : 1.0 / fps;
    lastFrame_ = now;

    // Aimed at what the last frame showed, delivered in this frame's input phase.
    RoutePointer();
    scene_->RunFrame(dt);
    if (frames_ == 0 && options_.startLevel) DirectStart::Level(options_.startLevel);
    const Clock::time_point renderStart = Clock::now();
    if (frames_ == 0) firstRenderAt_ = renderStart;
    renderer_->Render(*scene_, window_->framebufferSize());
    const double renderTime = Seconds(Clock::now() - renderStart);
    renderSeconds_ += renderTime;
    renderMaxSeconds_ = std::max(renderMaxSeconds_, renderTime);
    ++frames_;

    const bool last = (options_.frames && frames_ >= static_cast<uint64_t>(*options_.frames)) ||
                      engine::App::quitRequested();
    // Read before the swap: afterwards the back buffer's contents are undefined.
    if (last && !options_.screenshotPath.empty()) Capture();
    window_->SwapBuffers();
    if (trace_) {
        trace_->AfterFrame(*scene_,
                           glm::vec2(window_->windowSize()) /
                               glm::max(glm::vec2(window_->framebufferSize()), glm::vec2(1.f)));
    }

    if (frames_ == 1) {
        // Where start-up went, so a slow start can be traced to its phase.
        const Clock::time_point shown = Clock::now();
        char line[160];
        std::snprintf(line, sizeof line,
                      "first frame shown %.0f ms after start (window %.0f ms, scene build %.0f ms, "
                      "scene start %.0f ms, first draw %.0f ms)",
                      1000.0 * Seconds(shown - started_),
                      1000.0 * Seconds(windowOpenAt_ - started_),
                      1000.0 * Seconds(sceneBuiltAt_ - windowOpenAt_),
                      1000.0 * Seconds(firstRenderAt_ - sceneBuiltAt_),
                      1000.0 * Seconds(shown - firstRenderAt_));
        engine::Log::Info(line);
    }
    return !last;
}

bool DesktopRun::pointerHeld() const {
    return router_ && router_->held();
}

void DesktopRun::RoutePointer() {
    window_->PollPointer(buttons_);
    // Window pixels to framebuffer pixels: they differ on high-density screens.
    const glm::vec2 scale = glm::vec2(window_->framebufferSize()) /
                            glm::max(glm::vec2(window_->windowSize()), glm::vec2(1.f));
    for (const engine::PointerButton& b : buttons_) {
        if (b.down) {
            router_->Press(b.position * scale);
        } else {
            router_->Release(b.position * scale);
        }
    }
    if (router_->held()) router_->Move(engine::Input::pointerPosition() * scale);
}

void DesktopRun::WaitForNextFrame() {
    const int fps = engine::Time::targetFrameRate();
    if (fps <= 0) {
        nextFrame_.reset();
        return;
    }
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const Clock::time_point now = Clock::now();
    if (!nextFrame_ || now >= *nextFrame_ - kPaceSlack) {
        // Already at (or past) the frame time: vsync or a slow frame paced us. Start the
        // schedule again from here rather than rushing frames to catch up.
        nextFrame_ = now + period;
        return;
    }
    std::this_thread::sleep_until(*nextFrame_);
    // Deadlines step by whole periods so oversleeping a little does not slow the rate.
    *nextFrame_ += period;
}

bool DesktopRun::Capture() {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    captured_ = true;
    captureFailed_ = !renderer_->ReadPixels(rgb, w, h) ||
                     !engine::WritePng(options_.screenshotPath, w, h, 3, rgb.data());
    return !captureFailed_;
}

int DesktopRun::Finish() {
    if (!window_) return captureFailed_ ? 1 : 0;
    engine::PrefsStore::Current().Flush();
    if (scene_ && !options_.screenshotPath.empty() && !captured_) {
        // The run ended between frames (window closed): draw the scene as it stands.
        renderer_->Render(*scene_, window_->framebufferSize());
        Capture();
    }
    if (frames_ > 0) {
        const engine::GlRenderer::FrameStats& st = renderer_->stats();
        char line[192];
        std::snprintf(line, sizeof line,
                      "render: %llu frames, %.2f ms mean and %.2f ms max in the renderer's calls; "
                      "last frame %d draw calls, %d mesh instances, %d widgets",
                      static_cast<unsigned long long>(frames_),
                      1000.0 * renderSeconds_ / static_cast<double>(frames_),
                      1000.0 * renderMaxSeconds_, st.drawCalls, st.meshInstances, st.widgets);
        engine::Log::Info(line);
    }
    trace_.reset();
    router_.reset();
    scene_.reset();
    engine::AudioDevice::Install(nullptr);
    audio_.reset();
    renderer_.reset();
    window_.reset();
    return captureFailed_ ? 1 : 0;
}

}  // namespace game

#endif  // CRITTER_HAS_WINDOW
