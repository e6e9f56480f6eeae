// Background scale.
#include "level/BgScale.h"

#include "engine/scene/Node.h"

namespace game {

void BgScale::Fit() {
    const float size = cam->orthographicSize;
    // The size is half the view height: 5 at aspect 0.5 gives 5 by 10.
    node()->SetLocalScale({2.f * size * cam->aspect(), 2.f * size, 1.f});
}

}  // namespace game
