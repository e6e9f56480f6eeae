// Pointer event sequences for presses, drags and releases.
#include "platform/PointerRouter.h"

#include "platform/AdsSdk.h"
#include "platform/App.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Picking.h"
#include "platform/Scene.h"

namespace engine {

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
    bool widget = false;
    Node* target = Target(px, &widget);
    EnterOnly(target);
    down_ = true;
    pressed_ = target;
    pressedWidget_ = widget;
    if (target) Input::QueuePointer(PointerPhase::Down, target);
}

void PointerRouter::Move(glm::vec2 px) {
    if (!down_) return;
    EnterOnly(Target(px));
}

void PointerRouter::Release(glm::vec2 px) {
    if (!down_) return;
    down_ = false;
    Node* pressed = pressed_;
    pressed_ = nullptr;
    if (!pressed) return;
    Input::QueuePointer(PointerPhase::Up, pressed);
    if (pressedWidget_) {
        bool widget = false;
        if (Target(px, &widget) == pressed && widget) {
            Input::QueuePointer(PointerPhase::Click, pressed);
        }
    }
}

}  // namespace engine
