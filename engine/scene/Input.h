// Input of one frame: pointer events aimed at nodes (found by the backend's
// picking or by the headless driver), the device back key (Escape on desktop) and the
// moves and presses of keyboard and gamepad play. Events queued during a frame are
// delivered in the next frame's input phase.
#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Node;

// A drag begins once a held finger has moved far enough: the press then ends without a
// click and the nearest node (from the pressed one up) that handles drags follows it.
enum class PointerPhase { Down, Up, Enter, Exit, Click, BeginDrag, Drag, EndDrag };

// What a key or a gamepad asks of the game: a step of the cursor or the focus, a press of
// what it is on, or the pause button. Back stays the back key.
enum class NavKey { Up, Down, Left, Right, Next, Previous, Press, Pause };

struct PointerEvent {
    PointerPhase phase;
    Node* target;
    glm::vec2 position{0.f};  // screen pixels, origin top left (drags only)
};

class Input {
  public:
    static void QueuePointer(PointerPhase phase, Node* target, glm::vec2 position = {0.f, 0.f});
    static void QueueBack();
    // True during the frame in which the back key went down.
    static bool BackPressed() { return backThisFrame_; }
    // The primary pointer was lifted, wherever it was and whatever it was on; an Up event
    // queued for a node counts as well.
    static void QueueRelease();
    // True during the frame in which the primary pointer was released.
    static bool PointerReleased() { return releaseThisFrame_; }
    // Last pointer position in window pixels, origin top left (backends set it).
    static glm::vec2 pointerPosition() { return pointer_; }
    // A position other than the last counts as the pointer moving (PointerMoved).
    static void SetPointerPosition(glm::vec2 p);
    // True during the frame after the pointer moved: the keyboard's marks step aside.
    static bool PointerMoved() { return movedThisFrame_; }

    static void QueueNav(NavKey key);
    // The moves and presses of this frame, oldest first.
    static std::span<const NavKey> NavKeys() { return navThisFrame_; }

    // A tap at a screen point (pixels of App::screenSize) that the game asks for in place
    // of a finger: the pointer router makes it a press and a release there, before the
    // next frame's input, so it goes exactly where a finger's would.
    static void QueueTapAt(glm::vec2 px);
    // Moves the queued taps into `out` (cleared first), oldest first. Router only.
    static void TakeTaps(std::vector<glm::vec2>& out);

    // Scene only.
    static void Clear();
    static void BeginFrame(std::vector<PointerEvent>& out);

  private:
    static inline std::vector<PointerEvent> queue_;
    static inline bool backQueued_ = false;
    static inline bool backThisFrame_ = false;
    static inline bool releaseQueued_ = false;
    static inline bool releaseThisFrame_ = false;
    static inline glm::vec2 pointer_{0.f};
    static inline bool movedQueued_ = false;
    static inline bool movedThisFrame_ = false;
    static inline std::vector<NavKey> navQueued_;
    static inline std::vector<NavKey> navThisFrame_;
    static inline std::vector<glm::vec2> taps_;
};

}  // namespace engine
