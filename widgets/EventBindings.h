// Operations bound to a widget's events in the scene: run each time the node comes into
// view, and on each click. It gives no feedback of its own; feedback components on the
// same node (zooms, sounds) do that.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

class EventBindings : public engine::Component {
  public:
    std::vector<std::function<void()>> onEnable;  // called in this order
    std::vector<std::function<void()>> onClick;

    void OnPointerClick() override;

  protected:
    void OnEnable() override;
};

}  // namespace game
