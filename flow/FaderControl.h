// The full-screen fade that hides every screen change the player asks for.
#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Task.h"

namespace game {

class FaderControl : public engine::Component {
  public:
    // A fade's middle step: runs once, while the screen is fully covered; may be empty.
    using Callback0 = std::function<void()>;

    engine::Image* image = nullptr;  // covers the whole screen while enabled
    float durationFade = 0.25f;      // s, each half: darkening and clearing alike

    // Starts a fade of its own and returns at once; overlapping fades are not refused,
    // each runs its own middle step once.
    void Fade(Callback0 fn);
    // Fades with the screen root's fader, the way every screen change goes; a scene
    // without one runs the middle step at once, so the change still happens. While a fade
    // covers the screen no second one is taken: a button whose action fires after its
    // press animation, or the back key, would otherwise run a middle step meant for a
    // screen the first fade has already left.
    static void FadeMain(Callback0 fn);
    // Darken, call fn under full cover, clear. Unscaled time, so it runs while paused.
    engine::Task StartFade(Callback0 fn);
    void SetActive(bool isActive);
    // A fade is under way (every fade lasts as long, so the last one started ends last).
    bool fading() const { return IsTaskRunning(lastFade_); }

  private:
    void SetAlpha(glm::vec4 c, float alpha);

    engine::TaskHandle lastFade_;
};

}  // namespace game
