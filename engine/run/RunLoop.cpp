// The shared frame: backend input, the scene's frame, present; and the run's start and end.
#include "engine/run/RunLoop.h"

#include <cassert>

#include "engine/services/App.h"
#include "engine/store/PrefsStore.h"

namespace engine {

namespace {
// More than a frame's worth of window events; the queue keeps its storage.
constexpr std::size_t kPostedReserve = 16;
}  // namespace

RunLoop::RunLoop(RunBackend& backend, RunDesc desc) : backend_(backend), desc_(std::move(desc)) {
    assert(current_ == nullptr && "one run at a time");
    current_ = this;
    posted_.reserve(kPostedReserve);
    delivering_.reserve(kPostedReserve);
}

RunLoop::~RunLoop() {
    Finish();
    current_ = nullptr;
}

void RunLoop::Start() {
    scene_ = std::make_unique<Scene>();
    if (desc_.init) desc_.init(*scene_);
    scene_->Awaken();
    router_ = std::make_unique<PointerRouter>(*scene_);
}

void RunLoop::Post(const RunEvent& e) {
    if (current_) current_->posted_.push_back(e);
}

void RunLoop::DeliverPosted() {
    // Swapped out first: a handler may post again, for the next frame.
    delivering_.swap(posted_);
    for (const RunEvent& e : delivering_) {
        if (desc_.event) desc_.event(e);
    }
    delivering_.clear();
}

bool RunLoop::QuitStands() {
    if (!backend_.closeRequested() && !App::quitRequested()) return false;
    if (desc_.event) desc_.event(RunEvent{LifeEvent::QuitRequested, {}});
    return backend_.closeRequested() || App::quitRequested();
}

bool RunLoop::RunOneFrame() {
    if (!scene_) return false;
    backend_.PollEvents(*router_);
    router_->TapQueued();
    App::ReapOpeners();  // store-link openers that have exited, so none stays a zombie
    DeliverPosted();
    if (QuitStands()) return false;
    const double seconds = backend_.FrameSeconds();
    if (desc_.input && !desc_.input(*scene_)) return false;
    scene_->RunFrame(seconds);
    bool more = !desc_.frame || desc_.frame(*scene_);
    if (more && QuitStands()) more = false;
    backend_.Present(*scene_, !more);
    ++frames_;
    if (desc_.presented) desc_.presented(*scene_);
    return more;
}

void RunLoop::Finish() {
    if (!scene_) return;
    if (desc_.cleanup) desc_.cleanup(*scene_);
    PrefsStore::Current().Flush();
    router_.reset();
    scene_.reset();
}

}  // namespace engine
