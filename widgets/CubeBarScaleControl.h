// A lift-and-vanish: the node rises along its local up axis while shrinking to nothing, once.
#pragma once

#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace game {

class CubeBarScaleControl : public engine::Component {
  public:
    float toZ = 0.f;          // how far it rises along local y, in its parent's units
    float duration = 0.f;     // s of the rise
    engine::TaskHandle myIE;  // the run started by StartRun
    bool running = false;     // a run plays
    bool isSet = false;       // the last run finished: the node has shrunk to nothing

    // Starts a run from where the node is; a second call during a run adds a second one.
    void StartRun();
    // Scene bindings call it; a run always plays to its end.
    void StopRun();

  private:
    engine::Task MoveScaleLocal();
};

}  // namespace game
