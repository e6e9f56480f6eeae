// Headless frame stepping and tap delivery.
#include "platform/headless/HeadlessDriver.h"

#include <cmath>

#include "engine/scene/Input.h"

namespace engine {

// Steps a scene by a fixed time and feeds it input. Node taps and back go into the Input queue,
// screen points go through the router, and each of these calls ends in Step so that a frame
// follows the input.
void HeadlessDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        router_.TapQueued();
        scene_.RunFrame(step_);
    }
}

// Rounds up to whole frames: at 1/60 s, 0.11 s is 6.6 and runs 7. The 1e-9 keeps a quotient a hair
// above 6 from costing a seventh.
void HeadlessDriver::StepSeconds(double seconds) {
    Step(static_cast<int>(std::ceil(seconds / step_ - 1e-9)));
}

void HeadlessDriver::TapCollider(Node& node) {
    Input::QueuePointer(PointerPhase::Down, &node);
    Input::QueuePointer(PointerPhase::Up, &node);
    Step();
}

void HeadlessDriver::TapWidget(Node& node) {
    Input::QueuePointer(PointerPhase::Down, &node);
    Input::QueuePointer(PointerPhase::Up, &node);
    Input::QueuePointer(PointerPhase::Click, &node);
    Step();
}

void HeadlessDriver::PressBack() {
    Input::QueueBack();
    Step();
}

// The target is looked up before the frame runs, as the tap may change the scene.
Node* HeadlessDriver::TapScreen(glm::vec2 px) {
    Node* target = router_.Target(px);
    router_.Press(px);
    router_.Release(px);
    Step();
    return target;
}

Node* HeadlessDriver::PressScreen(glm::vec2 px) {
    Node* target = router_.Target(px);
    router_.Press(px);
    Step();
    return target;
}

void HeadlessDriver::DragScreen(glm::vec2 px) {
    router_.Move(px);
    Step();
}

void HeadlessDriver::ReleaseScreen(glm::vec2 px) {
    router_.Release(px);
    Step();
}

std::optional<glm::vec2> HeadlessDriver::ScreenPointOf(Node& node) const {
    return PointerRouter::ScreenPointOf(scene_, node);
}

}  // namespace engine
