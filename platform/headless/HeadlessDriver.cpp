// Headless frame stepping and tap delivery.
#include "platform/headless/HeadlessDriver.h"

#include <cmath>

namespace engine {

void HeadlessDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) scene_.RunFrame(step_);
}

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

}  // namespace engine
