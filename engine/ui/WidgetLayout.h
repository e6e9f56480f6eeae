// Where every widget is on the screen: lays the canvases out from their RectTransforms
// (canvas units, y up, under each parent's rectangle) into screen pixels (origin top left,
// y down), in drawing order, and finds the widget a tap at a screen point reaches.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/services/App.h"

namespace engine {

class Canvas;
class Image;
class Node;
class Text;

class WidgetLayout {
  public:
    struct Widget {
        Node* node = nullptr;
        Node* canvasRoot = nullptr;
        glm::vec2 min{0.f};  // its own rectangle in canvas units, from its pivot, y up
        glm::vec2 size{0.f};
        glm::mat3 toScreen{1.f};       // its own canvas units to screen pixels
        const Image* image = nullptr;  // enabled images only: what is drawn
        const Text* text = nullptr;    // enabled texts only
        bool catchesTaps = false;      // an enabled image or text that takes taps
        // Set under a RectMask: the screen rectangle its drawing and taps are cut to.
        bool clipped = false;
        Rect clip;

        // The corner of the rectangle at fractions `f` (0,0 bottom left, 1,1 top right).
        glm::vec2 ScreenPoint(glm::vec2 f) const;
        glm::vec2 ScreenCenter() const { return ScreenPoint({0.5f, 0.5f}); }
        // The axis-aligned bounds on screen; the rectangle itself when nothing rotates it.
        Rect ScreenBounds() const;
        // Inside the rectangle and, when clipped, inside the clip as well.
        bool Contains(glm::vec2 px) const;
        // Screen pixels per canvas unit along the widget's own axes (scale included).
        float PixelsPerUnit() const;
    };

    // Lays out every enabled canvas on an active node under `root`, in tree order (later
    // siblings after, so on top). Grid layouts among them arrange their children first.
    void Build(Node& root);
    const std::vector<Widget>& widgets() const { return widgets_; }
    // The entry of `node`, or null when it was not laid out (inactive, not a widget).
    const Widget* Find(const Node* node) const;

    // The node a tap at `px` reaches: the topmost widget that catches taps under the
    // point, or the nearest of its parents (up to its canvas) with a component of the
    // game on it, which is where button handlers live. Null when no widget is there.
    Node* HitTest(glm::vec2 px) const;

    // One widget on its own, laying out only its parents (inactive ones included); none
    // when it has no enabled canvas above it.
    static std::optional<Widget> Locate(Node& widget);
    // Moves the widget (its anchored position) so that its pivot lands on `px`.
    static bool PlaceAt(Node& widget, glm::vec2 px);

    // The whole screen as the canvas's root widget.
    static Widget RootOf(Node& canvasNode, const Canvas& canvas);
    // A child's entry under its laid-out parent; a node without a RectTransform shares
    // its parent's rectangle.
    static Widget ChildOf(const Widget& parent, Node& child);
    // What `w`'s children inherit: `w` itself, with its clip narrowed by a RectMask on it.
    static Widget ParentOfChildren(const Widget& w);
    // Whether the node has an enabled component other than the engine's own widgets,
    // renderers, colliders and sources: such a component is the one taps are meant for.
    static bool HasHandler(const Node& node);

  private:
    void Visit(const Widget& parent, Node& node);
    void Add(const Widget& w);

    std::vector<Widget> widgets_;
};

}  // namespace engine
