// Headless frame stepping and tap delivery.
#include "platform/headless/HeadlessDriver.h"

#include <cmath>

#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Input.h"
#include "engine/scene/Picking.h"
#include "engine/services/App.h"
#include "engine/ui/WidgetLayout.h"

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
    if (const std::optional<WidgetLayout::Widget> w = WidgetLayout::Locate(node)) {
        return w->ScreenCenter();
    }
    const Camera* camera = Picking::FirstCamera(scene_.root());
    if (!camera) return std::nullopt;
    if (const BoxCollider* box = node.GetComponent<BoxCollider>()) {
        if (const std::optional<glm::vec2> p =
                Picking::TapPoint(scene_.root(), *camera, *box, App::screenSize())) {
            return p;
        }
    }
    return Picking::WorldToScreen(*camera, node.position(), App::screenSize());
}

}  // namespace engine
