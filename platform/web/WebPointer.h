// Touches and the mouse on the page's canvas as presses, drags and releases of the one
// finger the game is played with. GLFW's own emulation is not used: it reports a touch
// at the previous touch's position and adds a second press per tap. A touch press reaches the
// game a moment after the finger lands, so a second finger can still take it back.
#pragma once

#include <functional>

#include <glm/glm.hpp>

namespace engine {

class WebPointer {
  public:
    // `down` press or release, `px` backing pixels of the canvas (origin top left).
    using Sink = std::function<void(bool down, glm::vec2 px)>;

    // Registers the canvas's touch and mouse callbacks; drags update Input's pointer
    // position. One sink at a time; a new Attach replaces it.
    static void Attach(Sink sink);
    // While held, a tap's press goes through, so what it lands on shows the press, but its
    // release is kept and handed on when the hold ends; until then later presses are
    // ignored. Nothing the tap reaches acts before the hold ends, and the tap is not lost.
    static void Hold(bool held);
};

}  // namespace engine
