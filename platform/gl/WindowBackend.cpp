// The window's events, frame times, drawing, presenting and pacing for the run loop.
#include "platform/gl/WindowBackend.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/render/ImageWrite.h"
#include "engine/scene/Input.h"
#include "engine/services/Log.h"
#include "engine/tasks/Time.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/OpenALAudio.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace engine {
namespace {

// Within this much of the pacing deadline a frame counts as already paced (by vsync):
// sleeping so little would only make the next swap miss its vertical blank.
constexpr auto kPaceSlack = std::chrono::milliseconds(1);
// Presses and releases one frame can hold; the list keeps its storage.
constexpr std::size_t kButtonsReserve = 64;

double Seconds(WindowBackend::Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::Open(const GlfwWindow::Config& config) {
    std::unique_ptr<GlfwWindow> window = GlfwWindow::Open(config);
    if (!window) return nullptr;
    std::unique_ptr<WindowBackend> backend(new WindowBackend());
    backend->window_ = std::move(window);
    backend->renderer_ = std::make_unique<GlRenderer>();
    backend->openedAt_ = Clock::now();
    backend->audio_ = OpenALAudio::Open();
    if (backend->audio_) {
        AudioDevice::Install(backend->audio_.get());
    } else {
        Log::Info("no sound device; running silent");
    }
    backend->buttons_.reserve(kButtonsReserve);
    return backend;
}

WindowBackend::~WindowBackend() {
    if (audio_) AudioDevice::Install(nullptr);
    audio_.reset();
    renderer_.reset();
    window_.reset();
}

void WindowBackend::PollEvents(PointerRouter& router) {
    window_->PollEvents();
    window_->PollPointer(buttons_);
    // Window pixels to framebuffer pixels (they differ on high-density screens), then to
    // the letterboxed view's: a press on a bar reaches nothing, a release anywhere ends
    // the press it belongs to.
    const glm::vec2 scale = glm::vec2(window_->framebufferSize()) /
                            glm::max(glm::vec2(window_->windowSize()), glm::vec2(1.f));
    const Letterbox box = letterbox();
    for (const PointerButton& b : buttons_) {
        const glm::vec2 at = box.ToView(b.position * scale);
        if (b.down) {
            if (box.Contains(at)) router.Press(at);
        } else {
            router.Release(at);
        }
    }
    if (router.held()) router.Move(box.ToView(Input::pointerPosition() * scale));
}

double WindowBackend::FrameSeconds() {
    const Clock::time_point now = Clock::now();
    const int fps = std::max(Time::targetFrameRate(), 1);
    const double dt =
        lastFrame_ ? std::clamp(Seconds(now - *lastFrame_), 0.0, kMaxFrameSeconds) : 1.0 / fps;
    lastFrame_ = now;
    return dt;
}

void WindowBackend::Present(Scene& scene, bool last) {
    const Clock::time_point renderStart = Clock::now();
    if (presented_ == 0) firstPresentAt_ = renderStart;
    renderer_->Render(scene, window_->framebufferSize());
#ifdef __EMSCRIPTEN__
    WebPage::ShowVeil(renderer_->windowVeil());
#endif
    const double renderTime = Seconds(Clock::now() - renderStart);
    renderSeconds_ += renderTime;
    renderMaxSeconds_ = std::max(renderMaxSeconds_, renderTime);
    ++presented_;
    // Read before the swap: afterwards the back buffer's contents are undefined.
    if (last && !capturePath_.empty()) Capture();
    window_->SwapBuffers();
}

void WindowBackend::WaitForNextFrame() {
    const int fps = Time::targetFrameRate();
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

bool WindowBackend::closeRequested() const {
    return window_->closeRequested();
}

glm::vec2 WindowBackend::windowPerFramebufferPixel() const {
    return glm::vec2(window_->windowSize()) /
           glm::max(glm::vec2(window_->framebufferSize()), glm::vec2(1.f));
}

void WindowBackend::Capture() {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    captured_ = true;
    captureFailed_ =
        !renderer_->ReadPixels(rgb, w, h) || !WritePng(capturePath_, w, h, 3, rgb.data());
}

void WindowBackend::CaptureIfMissed(Scene& scene) {
    if (capturePath_.empty() || captured_) return;
    renderer_->Render(scene, window_->framebufferSize());
    Capture();
}

void WindowBackend::LogRenderFigures() const {
    if (presented_ == 0) return;
    const GlRenderer::FrameStats& st = renderer_->stats();
    char line[192];
    std::snprintf(line, sizeof line,
                  "render: %llu frames, %.2f ms mean and %.2f ms max in the renderer's calls; "
                  "last frame %d draw calls, %d mesh instances, %d widgets",
                  static_cast<unsigned long long>(presented_),
                  1000.0 * renderSeconds_ / static_cast<double>(presented_),
                  1000.0 * renderMaxSeconds_, st.drawCalls, st.meshInstances, st.widgets);
    Log::Info(line);
}

}  // namespace engine
