// Board root registration: the frame rate and time scale are set before anything plays.
#include "flow/MainObjControl.h"

#include "engine/tasks/Time.h"

namespace game {

MainObjControl::~MainObjControl() {
    if (main == this) main = nullptr;
}

void MainObjControl::Awake() {
    engine::Time::SetTargetFrameRate(60);
    engine::Time::SetTimeScale(1.f);
    main = this;
}

}  // namespace game
