// Headless frame stepping on the recording audio device.
#include "app/HeadlessRun.h"

#include "app/BuildScene.h"
#include "platform/App.h"
#include "platform/AudioDevice.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/headless/HeadlessDriver.h"

namespace game {

HeadlessRun::HeadlessRun(const CommandLine::Options& options)
    : frameLimit_(static_cast<uint64_t>(options.frames.value_or(kDefaultFrames))) {
    engine::App::SetScreen({options.width, options.height});
    engine::AudioDevice::Install(&audio_);
    if (!options.screenshotPath.empty()) {
        engine::Log::Info("a headless run draws no frames; --screenshot is ignored");
    }
    scene_ = std::make_unique<engine::Scene>();
    BuildScene(*scene_);
    scene_->Awaken();
}

HeadlessRun::~HeadlessRun() {
    Finish();
}

bool HeadlessRun::RunOneFrame() {
    if (!scene_ || frames_ >= frameLimit_ || engine::App::quitRequested()) return false;
    engine::HeadlessDriver(*scene_).Step();
    ++frames_;
    return frames_ < frameLimit_ && !engine::App::quitRequested();
}

int HeadlessRun::Finish() {
    if (!scene_) return 0;
    engine::PrefsStore::Current().Flush();
    scene_.reset();
    engine::AudioDevice::Install(nullptr);
    return 0;
}

}  // namespace game
