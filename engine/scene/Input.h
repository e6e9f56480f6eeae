// Input of one frame: pointer events aimed at nodes (found by the backend's
// picking or by the headless driver) and the device back key (Escape on desktop).
// Events queued during a frame are delivered in the next frame's input phase.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Node;

// A drag begins once a held finger has moved far enough: the press then ends without a
// click and the nearest node (from the pressed one up) that handles drags follows it.
enum class PointerPhase { Down, Up, Enter, Exit, Click, BeginDrag, Drag, EndDrag };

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
    static void SetPointerPosition(glm::vec2 p) { pointer_ = p; }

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
};

}  // namespace engine
