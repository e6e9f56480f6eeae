// Gamepad buttons and stick to the game's keys, with a dead zone and key-like repeat.
#include "engine/scene/GamepadNav.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The step the d-pad or the stick points at, as a NavKey, or -1.
int Direction(const GamepadState& s) {
    using K = GamepadNav;
    if (s.buttons[K::kDpadUp]) return static_cast<int>(NavKey::Up);
    if (s.buttons[K::kDpadDown]) return static_cast<int>(NavKey::Down);
    if (s.buttons[K::kDpadLeft]) return static_cast<int>(NavKey::Left);
    if (s.buttons[K::kDpadRight]) return static_cast<int>(NavKey::Right);
    const float x = s.axes[K::kLeftX], y = s.axes[K::kLeftY];
    if (std::max(std::fabs(x), std::fabs(y)) < K::kDeadZone) return -1;
    if (std::fabs(x) > std::fabs(y))
        return static_cast<int>(x < 0.f ? NavKey::Left : NavKey::Right);
    return static_cast<int>(y < 0.f ? NavKey::Up : NavKey::Down);
}

}  // namespace

GamepadNav::Actions GamepadNav::Poll(const GamepadState& state, double now) {
    Actions out;
    const auto pushed = [&](int button) { return state.buttons[button] && !held_[button]; };
    const int direction = Direction(state);
    if (direction != direction_) {
        direction_ = direction;
        if (direction >= 0) {
            out.Add(static_cast<NavKey>(direction));
            nextRepeat_ = now + kRepeatDelay;
        }
    } else if (direction >= 0 && now >= nextRepeat_) {
        out.Add(static_cast<NavKey>(direction));
        nextRepeat_ += kRepeatInterval;
        // A stalled frame gives one repeat, not a burst of them.
        if (nextRepeat_ <= now) nextRepeat_ = now + kRepeatInterval;
    }
    if (pushed(kLeftBumper)) out.Add(NavKey::Previous);
    if (pushed(kRightBumper)) out.Add(NavKey::Next);
    if (pushed(kA)) out.Add(NavKey::Press);
    if (pushed(kStart)) out.Add(NavKey::Pause);
    out.back = pushed(kB);
    held_ = state.buttons;
    return out;
}

void GamepadNav::Deliver(const GamepadState& state, double now) {
    const Actions a = Poll(state, now);
    for (int i = 0; i < a.count; ++i) Input::QueueNav(a.keys[static_cast<std::size_t>(i)]);
    if (a.back) Input::QueueBack();
}

}  // namespace engine
