// The spread of a decorative image: delay, then scale and fade, optionally back and forth.
#include "widgets/UISpread.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/tasks/Time.h"

namespace game {

void UISpread::Start() {
    SetUp();
}

void UISpread::StopAction() {
    enableAnimating = false;
}

void UISpread::Reset() {
    enableAnimating = true;
    SetUp();
}

void UISpread::SetUp() {
    if (!enableAnimating) return;
    starting = false;
    t = 0.f;
    image = node()->GetComponent<engine::Image>();
    SetOpacity(fromOpacity);
    frSc = glm::vec3(1.f) * fromScale;
    toSc = glm::vec3(1.f) * toScale;
    node()->SetLocalScale(frSc);
}

void UISpread::SetOpacity(float opacity) {
    if (image) image->color.w = opacity;
}

void UISpread::Update() {
    if (!enableAnimating) return;
    if (!starting) {
        // The frame that ends the delay does not spread yet.
        t += engine::Time::deltaTime();
        if (t >= delayStart) {
            starting = true;
            t = 0.f;
        }
        return;
    }
    if (t >= Duration) return;
    t += engine::Time::deltaTime();
    const float f = Duration > 0.f ? glm::clamp(t / Duration, 0.f, 1.f) : 1.f;
    node()->SetLocalScale(glm::mix(frSc, toSc, f));
    SetOpacity(fromOpacity + (toOpacity - fromOpacity) * f);
    if (t >= Duration && repeating) {
        t = 0.f;
        std::swap(frSc, toSc);
        std::swap(fromOpacity, toOpacity);
    }
}

}  // namespace game
