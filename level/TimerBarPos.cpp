// Timer bar placement.
#include "level/TimerBarPos.h"

#include "engine/scene/Node.h"

namespace game {

// Sets x to moveIn minus half the view width (size 5, aspect 2 and moveIn 1 give -9), again
// whenever that half width changes.
void TimerBarPos::SetPos() {
    const float halfWidth = cam->orthographicSize * cam->aspect();
    placedFor_ = halfWidth;
    const glm::vec3 p = node()->position();
    node()->SetPosition({moveIn - halfWidth, p.y, p.z});
}

void TimerBarPos::Update() {
    if (cam->orthographicSize * cam->aspect() != placedFor_) SetPos();
}

}  // namespace game
