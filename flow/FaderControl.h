// The full-screen fade that hides every screen change the player asks for.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace game {

class FaderControl : public engine::Component {
  public:
    // A fade's middle step: runs once, while the screen is fully covered; may be empty.
    using Callback0 = std::function<void()>;

    engine::Image* image = nullptr;  // covers the whole screen while enabled
    float durationFade = 0.25f;      // s, each half: darkening and clearing alike

    // How a request through FadeMain meets a screen change whose middle step is still to
    // come.
    enum class Overlap {
        // A screen change, meant for the screen shown now: refused, because the pending
        // change is about to leave that screen. Two quick taps (a button acts when its
        // press animation ends) or a tap and the back key would otherwise make two
        // changes, the second from a screen already gone.
        Refuse,
        // A middle step that checks for itself whether it still applies (the pause): taken
        // like any fade, and it never holds back a screen change.
        Allow,
    };

    // Starts a fade of its own and returns at once; overlapping fades are not refused,
    // each runs its own middle step once. They share the one image, which stays on until
    // the last of them ends.
    void Fade(Callback0 fn);
    // Fades with the screen root's fader, the way every screen change goes; a scene
    // without one runs the middle step at once, so the change still happens. Once a
    // change's middle step has run, the screen it led to takes requests again, even while
    // the cover clears.
    static void FadeMain(Callback0 fn, Overlap overlap = Overlap::Refuse);
    // Darken, call fn under full cover, clear. Unscaled time, so it runs while paused.
    engine::Task StartFade(Callback0 fn);
    void SetActive(bool isActive);
    // A fade is under way (every fade lasts as long, so the last one started ends last).
    bool fading() const { return IsTaskRunning(lastFade_); }
    // A screen change has been taken and its middle step has not run yet.
    bool changePending() const { return IsTaskRunning(lastChange_) && !changeCovered_; }

  private:
    void SetAlpha(glm::vec4 c, float alpha);

    engine::TaskHandle lastFade_;
    uint64_t fadesStarted_ = 0;      // so the latest fade knows itself
    engine::TaskHandle lastChange_;  // the fade of the last screen change taken
    bool changeCovered_ = false;     // its middle step has run
};

}  // namespace game
