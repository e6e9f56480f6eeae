// Turns presses, drags and releases at screen points into pointer events on nodes, the way
// a finger works them: widgets are tested first, then the 3D colliders through the first
// camera. Press: Enter and Down on what is under the finger. Drag: Exit and Enter as it
// moves from one thing to another. Release: Up on what was pressed, then Click when the
// finger is still on that same widget. Nothing hovers without a press, as on a phone, and
// the last thing touched is only left (Exit) when the next press lands elsewhere. A held
// finger that travels past a small distance becomes a drag when something above what it
// pressed handles drags (a scrolling list): the press then ends there (Exit, Up, no
// Click) and the drag handler gets BeginDrag, Drag per move and EndDrag at the release.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/WidgetLayout.h"

namespace engine {

class Node;
class Scene;

class PointerRouter {
  public:
    // Points are framebuffer pixels, origin top left, on the screen of App::screenSize.
    explicit PointerRouter(Scene& scene) : scene_(scene) {}

    void Press(glm::vec2 px);
    void Move(glm::vec2 px);
    void Release(glm::vec2 px);
    bool held() const { return down_; }

    // What a touch at `px` reaches, without sending anything.
    Node* Target(glm::vec2 px, bool* isWidget = nullptr);

    // The taps the game queued (Input::QueueTapAt: a key or gamepad press standing in for
    // a finger), each a press and a release at its point. Backends' input comes first.
    void TapQueued();

    // Where `node` shows on the screen: a widget's rectangle centre; for a node with a box
    // collider a point where a tap reaches it (Picking::TapPoint: a tile's top); else its
    // world position through the first camera. None for a 3D node without a camera.
    static std::optional<glm::vec2> ScreenPointOf(Scene& scene, Node& node);

    // How far a finger travels before a press turns into a drag: a fixed share of the
    // screen's shorter side, so it is the same distance under the finger on any screen.
    static float DragThreshold(glm::ivec2 screen);

  private:
    void EnterOnly(Node* target);
    // The first node from `n` upwards with an enabled component that handles drags.
    static Node* DragHandlerAbove(Node* n);

    Scene& scene_;
    WidgetLayout layout_;
    // Nodes live as long as their scene (the game pools rather than destroys), so holding
    // them between a press and its release is safe.
    Node* pressed_ = nullptr;
    Node* hovered_ = nullptr;
    Node* dragging_ = nullptr;  // the drag handler while a drag is on
    std::vector<glm::vec2> taps_;
    glm::vec2 pressedAt_{0.f};
    bool pressedWidget_ = false;
    bool down_ = false;
};

}  // namespace engine
