// A spread: after a delay an image widget grows or shrinks while it fades, once or back and
// forth forever.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/Image.h"
#include "engine/scene/Component.h"

namespace game {

class UISpread : public engine::Component {
  public:
    float Duration = 0.6f;   // s of one spread
    float t = 0.f;           // s into the current phase (the start delay, then a spread)
    float delayStart = 0.f;  // s before the first spread
    float fromScale = 0.f;   // uniform scales at the start and the end of a spread
    float toScale = 0.f;
    // Alpha at the start and the end of a spread; each repetition swaps them, and they stay
    // swapped, so a Reset after an odd number of spreads starts from the other one.
    float fromOpacity = 0.f;
    float toOpacity = 0.f;
    bool repeating = false;          // back and forth forever
    engine::Image* image = nullptr;  // the image on the same node, from Start
    bool enableAnimating = true;
    glm::vec3 frSc{0.f};  // start and end scale of the current spread
    glm::vec3 toSc{0.f};
    bool starting = false;  // the start delay is over

    // Freezes the widget as it is.
    void StopAction();
    // Plays the spread again from its start delay.
    void Reset();
    // The image keeps its colour and takes `opacity` as its alpha.
    void SetOpacity(float opacity);
    bool EnableAnimating() const { return enableAnimating; }
    void EnableAnimating(bool value) { enableAnimating = value; }
    bool DoneAnimate() const { return t >= Duration; }

  protected:
    void Start() override;
    void Update() override;

  private:
    void SetUp();
};

}  // namespace game
