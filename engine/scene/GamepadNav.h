// A gamepad as the game's keys: GLFW's standard mapping (its gamepad state's layout) read
// once a frame into cursor and focus steps, presses, back and pause. The d-pad and the left
// stick step once when pushed and then repeat while held, as a held key does; the stick
// counts only past a dead zone, along its stronger axis.
#pragma once

#include <array>

#include "engine/scene/Input.h"

namespace engine {

// The layout of GLFWgamepadstate: buttons pressed (1) or not, axes -1 ... 1 (y down).
struct GamepadState {
    std::array<unsigned char, 15> buttons{};
    std::array<float, 6> axes{};
};

class GamepadNav {
  public:
    // Indices of the standard mapping (GLFW_GAMEPAD_BUTTON_*, GLFW_GAMEPAD_AXIS_*).
    static constexpr int kA = 0, kB = 1, kLeftBumper = 4, kRightBumper = 5, kStart = 7;
    static constexpr int kDpadUp = 11, kDpadRight = 12, kDpadDown = 13, kDpadLeft = 14;
    static constexpr int kLeftX = 0, kLeftY = 1;

    // Half a push: a resting stick's drift and a thumb on its way elsewhere stay below it.
    static constexpr float kDeadZone = 0.5f;
    static constexpr double kRepeatDelay = 0.4;      // s from a push to its first repeat
    static constexpr double kRepeatInterval = 0.12;  // s between repeats

    struct Actions {
        std::array<NavKey, 6> keys{};
        int count = 0;
        bool back = false;

        void Add(NavKey k) {
            if (count < static_cast<int>(keys.size())) keys[static_cast<std::size_t>(count++)] = k;
        }
    };

    // What the pad asks for since the last poll; `now` is real time (s).
    Actions Poll(const GamepadState& state, double now);
    // The pad went away: nothing is held any more.
    void Release() { *this = GamepadNav(); }
    // Polls and queues what it asked for on Input.
    void Deliver(const GamepadState& state, double now);

  private:
    std::array<unsigned char, 15> held_{};
    int direction_ = -1;  // the NavKey of the step held, -1 none
    double nextRepeat_ = 0.0;
};

}  // namespace engine
