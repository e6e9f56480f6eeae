// World-space bar fill.
#include "scene/WorldBar.h"

#include <algorithm>

namespace game {

// Stretches the fill quad by the clamped amount and shifts it half its width, pinning its left
// end.
void WorldBar::Update() {
    const float amount = std::clamp(image->fillAmount, 0.f, 1.f);
    const float w = length * amount;
    fill->SetLocalScale({std::max(w, 1e-4f), thickness, 1.f});
    fill->SetLocalPosition({w * 0.5f, 0.f, -0.01f});
}

}  // namespace game
