// Input queue handed to the scene at the start of each frame.
#include "engine/scene/Input.h"

#include "engine/services/AdsSdk.h"

namespace engine {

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
}

void Input::BeginFrame(std::vector<PointerEvent>& out) {
    out.clear();
    out.swap(queue_);
    // An interstitial card on screen owns the back key, as it does on a phone.
    backThisFrame_ = backQueued_ && !AdsSdk::Back();
    backQueued_ = false;
    releaseThisFrame_ = releaseQueued_;
    releaseQueued_ = false;
}

}  // namespace engine
