// Input queue handed to the scene at the start of each frame.
#include "engine/scene/Input.h"

#include "engine/services/AdsSdk.h"

namespace engine {
namespace {
// More than a frame's worth of keys or taps; beyond it a stalled loop drops the newest.
constexpr std::size_t kMaxQueued = 32;
}  // namespace

void Input::SetPointerPosition(glm::vec2 p) {
    if (p != pointer_) movedQueued_ = true;
    pointer_ = p;
}

void Input::QueueNav(NavKey key) {
    if (navQueued_.capacity() < kMaxQueued) navQueued_.reserve(kMaxQueued);
    if (navQueued_.size() < kMaxQueued) navQueued_.push_back(key);
}

void Input::QueueTapAt(glm::vec2 px) {
    if (taps_.capacity() < kMaxQueued) taps_.reserve(kMaxQueued);
    if (taps_.size() < kMaxQueued) taps_.push_back(px);
}

void Input::TakeTaps(std::vector<glm::vec2>& out) {
    out.clear();
    out.swap(taps_);
}

void Input::QueuePointer(PointerPhase phase, Node* target, glm::vec2 position) {
    if (phase == PointerPhase::Up || phase == PointerPhase::EndDrag) releaseQueued_ = true;
    if (target) queue_.push_back({phase, target, position});
}

void Input::QueueBack() {
    backQueued_ = true;
}

void Input::QueueRelease() {
    releaseQueued_ = true;
}

void Input::Clear() {
    queue_.clear();
    backQueued_ = false;
    backThisFrame_ = false;
    releaseQueued_ = false;
    releaseThisFrame_ = false;
    movedQueued_ = false;
    movedThisFrame_ = false;
    navQueued_.clear();
    navThisFrame_.clear();
    taps_.clear();
}

void Input::BeginFrame(std::vector<PointerEvent>& out) {
    out.clear();
    out.swap(queue_);
    // An interstitial card on screen owns the back key, as it does on a phone.
    backThisFrame_ = backQueued_ && !AdsSdk::Back();
    backQueued_ = false;
    releaseThisFrame_ = releaseQueued_;
    releaseQueued_ = false;
    movedThisFrame_ = movedQueued_;
    movedQueued_ = false;
    navThisFrame_.clear();
    navThisFrame_.swap(navQueued_);
}

}  // namespace engine
