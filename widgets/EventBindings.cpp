// Scene bindings of enable and click events.
#include "widgets/EventBindings.h"

namespace game {

void EventBindings::OnPointerClick() {
    for (const std::function<void()>& fn : onClick) {
        if (fn) fn();
    }
}

void EventBindings::OnEnable() {
    for (const std::function<void()>& fn : onEnable) {
        if (fn) fn();
    }
}

}  // namespace game
