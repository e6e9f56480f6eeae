// Pointer event sequences for presses, drags and releases.
#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Picking.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/App.h"

namespace engine {

// The layout is rebuilt on each call, so the test uses the widgets' present places, also when one
// moved between press and release. A widget hit returns at once and hides any collider behind it.
Node* PointerRouter::Target(glm::vec2 px, bool* isWidget) {
    layout_.Build(scene_.root());
    if (Node* w = layout_.HitTest(px)) {
        if (isWidget) *isWidget = true;
        return w;
    }
    if (isWidget) *isWidget = false;
    const Camera* camera = Picking::FirstCamera(scene_.root());
    return camera ? Picking::PickCollider(scene_.root(), *camera, px, App::screenSize()) : nullptr;
}

// Both halves run back to back at one point, so no drag can start between them. A press still held
// by a finger is ended by Press first.
void PointerRouter::TapQueued() {
    Input::TakeTaps(taps_);
    for (const glm::vec2 px : taps_) {
        Press(px);
        Release(px);
    }
}

std::optional<glm::vec2> PointerRouter::ScreenPointOf(Scene& scene, Node& node) {
    if (const std::optional<WidgetLayout::Widget> w = WidgetLayout::Locate(node)) {
        return w->ScreenCenter();
    }
    const Camera* camera = Picking::FirstCamera(scene.root());
    if (!camera) return std::nullopt;
    if (const BoxCollider* box = node.GetComponent<BoxCollider>()) {
        // When no tap point is found, the node's own position below still serves.
        if (const std::optional<glm::vec2> p =
                Picking::TapPoint(scene.root(), *camera, *box, App::screenSize())) {
            return p;
        }
    }
    return Picking::WorldToScreen(*camera, node.position(), App::screenSize());
}

float PointerRouter::DragThreshold(glm::ivec2 screen) {
    constexpr float kShareOfShortSide = 0.025f;
    constexpr float kAtLeast = 8.f;  // px, so a tiny window still tells a tap from a drag
    // A 1080x1920 screen gives 27 px; one 200 px wide would give 5, raised to 8.
    return std::max(kAtLeast, kShareOfShortSide * static_cast<float>(std::min(screen.x, screen.y)));
}

Node* PointerRouter::DragHandlerAbove(Node* n) {
    for (; n; n = n->parent()) {
        // An inactive node is passed over, but the climb goes on to its ancestors.
        if (!n->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < n->componentCount(); ++i) {
            const Component& c = n->component(i);
            if (c.enabled() && c.HandlesDrag()) return n;
        }
    }
    return nullptr;
}

// Keeps at most one node hovered and queues Exit for the old one before Enter for the new. Null
// only leaves; the same target again queues nothing.
void PointerRouter::EnterOnly(Node* target) {
    if (target == hovered_) return;
    if (hovered_) Input::QueuePointer(PointerPhase::Exit, hovered_);
    hovered_ = target;
    if (hovered_) Input::QueuePointer(PointerPhase::Enter, hovered_);
}

void PointerRouter::Press(glm::vec2 px) {
    // A press while one is held (a second button, a lost release) ends the first one.
    if (down_) Release(px);
    // The ad strip and a shown ad card lie over the game and take their own taps.
    if (AdsSdk::TapAt(px)) return;
    // When an ad took the tap above, down_ stays false, so the Move and Release that follow do
    // nothing.
    bool widget = false;
    Node* target = Target(px, &widget);
    // Enter has to be queued ahead of the Down below.
    EnterOnly(target);
    down_ = true;
    dragging_ = nullptr;
    pressedAt_ = px;
    pressed_ = target;
    pressedWidget_ = widget;
    if (target) Input::QueuePointer(PointerPhase::Down, target);
}

void PointerRouter::Move(glm::vec2 px) {
    if (!down_) return;
    if (dragging_) {
        Input::QueuePointer(PointerPhase::Drag, dragging_, px);
        return;
    }
    // Measured straight from the press point, not along the path, so a finger that wanders and
    // returns has not travelled. A press on nothing never becomes a drag.
    if (pressed_ && glm::length(px - pressedAt_) > DragThreshold(App::screenSize())) {
        if (Node* handler = DragHandlerAbove(pressed_)) {
            EnterOnly(nullptr);
            Input::QueuePointer(PointerPhase::Up, pressed_);
            pressed_ = nullptr;
            dragging_ = handler;
            // BeginDrag carries the press point and the Drag after it the present one, so the
            // handler also sees the distance covered before the threshold.
            Input::QueuePointer(PointerPhase::BeginDrag, handler, pressedAt_);
            Input::QueuePointer(PointerPhase::Drag, handler, px);
            return;
        }
    }
    // Reached past the threshold too when nothing above handles drags. pressed_ is kept, so
    // sliding off a button and back still clicks it.
    EnterOnly(Target(px));
}

void PointerRouter::Release(glm::vec2 px) {
    if (!down_) return;
    down_ = false;
    // Also when the press reached nothing: a 3D button the finger slid onto acts on it.
    Input::QueueRelease();
    if (dragging_) {
        Input::QueuePointer(PointerPhase::EndDrag, dragging_, px);
        dragging_ = nullptr;
        return;
    }
    Node* pressed = pressed_;
    pressed_ = nullptr;
    if (!pressed) return;
    Input::QueuePointer(PointerPhase::Up, pressed);
    if (pressedWidget_) {
        bool widget = false;
        // Hit again at the release point: Click needs the same node, reached as a widget. A
        // pressed 3D node gets its Up above and no Click here.
        if (Target(px, &widget) == pressed && widget) {
            Input::QueuePointer(PointerPhase::Click, pressed);
        }
    }
}

}  // namespace engine
