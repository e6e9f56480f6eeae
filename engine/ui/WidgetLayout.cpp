// Widget rectangles from anchors, pivots, sizes, scale and rotation; hit testing.
#include "engine/ui/WidgetLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Below this determinant a widget is scaled to nothing and cannot be tapped.
constexpr float kDegenerate = 1e-12f;

// A disabled component counts as missing, so callers need a single null test.
template <class T>
const T* EnabledComponent(const Node& n) {
    const T* c = n.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// All three fields are overwritten, null included, because ChildOf starts from a copy of the
// parent, whose image and text must not carry over.
void Fill(WidgetLayout::Widget& w) {
    w.image = EnabledComponent<Image>(*w.node);
    w.text = EnabledComponent<Text>(*w.node);
    w.catchesTaps = (w.image && w.image->raycastTarget) || (w.text && w.text->raycastTarget);
}

}  // namespace

// `f` is a fraction of the rectangle in canvas directions: for a positive size (0, 0) is the lower
// left corner and (1, 1) the upper right.
glm::vec2 WidgetLayout::Widget::ScreenPoint(glm::vec2 f) const {
    return glm::vec2(toScreen * glm::vec3(min + size * f, 1.f));
}

// All four corners are needed, since on a rotated widget any of them can be the outermost. The
// result is the upright box around the widget, larger than the widget itself when it is turned.
Rect WidgetLayout::Widget::ScreenBounds() const {
    glm::vec2 lo = ScreenPoint({0.f, 0.f});
    glm::vec2 hi = lo;
    for (const glm::vec2 f : {glm::vec2(1.f, 0.f), glm::vec2(0.f, 1.f), glm::vec2(1.f, 1.f)}) {
        const glm::vec2 p = ScreenPoint(f);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool WidgetLayout::Widget::Contains(glm::vec2 px) const {
    // The clip is in screen pixels, so it is tested before the point is taken into the widget's
    // own space.
    if (clipped && !(px.x >= clip.x && px.x <= clip.x + clip.width && px.y >= clip.y &&
                     px.y <= clip.y + clip.height)) {
        return false;
    }
    // A matrix this flat has no usable inverse for the step below.
    if (std::fabs(glm::determinant(glm::mat2(toScreen))) < kDegenerate) return false;
    const glm::vec2 local = glm::vec2(glm::inverse(toScreen) * glm::vec3(px, 1.f));
    const glm::vec2 a = min;
    const glm::vec2 b = min + size;
    // Sorting the corners keeps the test right for a negative size, as when a sizeDelta of -50
    // meets an anchor rectangle 40 wide.
    return local.x >= std::min(a.x, b.x) && local.x <= std::max(a.x, b.x) &&
           local.y >= std::min(a.y, b.y) && local.y <= std::max(a.y, b.y);
}

// The square root of the area scale: 2 across and 8 up gives 4. The absolute value is needed
// because the flipped y axis makes the determinant negative.
float WidgetLayout::Widget::PixelsPerUnit() const {
    return std::sqrt(std::fabs(glm::determinant(glm::mat2(toScreen))));
}

WidgetLayout::Widget WidgetLayout::RootOf(Node& canvasNode, const Canvas& canvas) {
    const glm::vec2 screen(App::screenSize());
    const float s = canvas.ScaleFactor();
    Widget w;
    w.node = &canvasNode;
    w.canvasRoot = &canvasNode;
    // A 540x1200 screen at scale 0.5 is 1080x2400 units, running from (-540, -1200) to (540,
    // 1200).
    w.size = screen / s;
    w.min = -0.5f * w.size;
    // Canvas units have y up around the screen's centre; pixels have y down from the top.
    w.toScreen =
        glm::mat3(glm::vec3(s, 0.f, 0.f), glm::vec3(0.f, -s, 0.f), glm::vec3(0.5f * screen, 1.f));
    Fill(w);
    return w;
}

WidgetLayout::Widget WidgetLayout::ChildOf(const Widget& parent, Node& child) {
    // The copy hands down the canvas root and the clip. A child without a RectTransform keeps the
    // parent's rectangle and matrix as well, so its own children are placed as if directly in the
    // parent.
    Widget w = parent;
    w.node = &child;
    if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
        const glm::vec2 aMin = parent.min + rt->anchorMin * parent.size;
        const glm::vec2 aMax = parent.min + rt->anchorMax * parent.size;
        // Anchors 0 and 1 in a parent 400 wide with a sizeDelta of -40 give 360; equal anchors
        // leave sizeDelta alone.
        w.size = (aMax - aMin) + rt->sizeDelta;
        // The widget's own space has its origin at the pivot, so scale and rotation turn about it:
        // pivot 0.5 and width 100 start at -50.
        w.min = -rt->pivot * w.size;
        const glm::vec2 pivotAt = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
        // The node's rotation and scale act in the canvas plane about the pivot; a tilt
        // out of the plane flattens onto it, as seen straight on.
        const glm::mat3 r = glm::mat3_cast(child.localRotation());
        const glm::vec3 s = child.localScale();
        const glm::mat3 local(glm::vec3(r[0][0] * s.x, r[0][1] * s.x, 0.f),
                              glm::vec3(r[1][0] * s.y, r[1][1] * s.y, 0.f),
                              glm::vec3(pivotAt, 1.f));
        // The parent's matrix stands on the left, so its scale and rotation carry on to everything
        // below it.
        w.toScreen = parent.toScreen * local;
    }
    Fill(w);
    return w;
}

// Only the clip changes; the rectangle handed on is still the full one, so insets never shift the
// children's anchors.
WidgetLayout::Widget WidgetLayout::ParentOfChildren(const Widget& w) {
    const RectMask* mask = EnabledComponent<RectMask>(*w.node);
    if (!mask) return w;
    Widget inner = w;
    // y points up here, so the bottom inset moves the minimum corner.
    inner.min = w.min + glm::vec2(mask->insetLeft, mask->insetBottom);
    inner.size =
        w.size - glm::vec2(mask->insetLeft + mask->insetRight, mask->insetBottom + mask->insetTop);
    Rect r = inner.ScreenBounds();
    // Nested masks intersect. Clips from 0 to 100 and from 150 to 200 across do not meet, and
    // their width is held at 0 instead of -50.
    if (w.clipped) {
        const float x0 = std::max(r.x, w.clip.x), y0 = std::max(r.y, w.clip.y);
        const float x1 = std::min(r.x + r.width, w.clip.x + w.clip.width);
        const float y1 = std::min(r.y + r.height, w.clip.y + w.clip.height);
        r = Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    Widget out = w;
    out.clipped = true;
    out.clip = r;
    return out;
}

// Any enabled component whose type is not in the list counts as a handler. A new engine component
// that should not take taps has to be added here, or HitTest will stop at its node.
bool WidgetLayout::HasHandler(const Node& node) {
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        const Component& c = node.component(i);
        if (!c.enabled()) continue;
        const Component* p = &c;
        const bool engineOwn =
            dynamic_cast<const RectTransform*>(p) || dynamic_cast<const Image*>(p) ||
            dynamic_cast<const Text*>(p) || dynamic_cast<const Canvas*>(p) ||
            dynamic_cast<const GridLayoutGroup*>(p) || dynamic_cast<const MeshRenderer*>(p) ||
            dynamic_cast<const LineRenderer*>(p) || dynamic_cast<const TextMesh*>(p) ||
            dynamic_cast<const BoxCollider*>(p) || dynamic_cast<const Camera*>(p) ||
            dynamic_cast<const AudioSource*>(p) || dynamic_cast<const RectMask*>(p);
        if (!engineOwn) return true;
    }
    return false;
}

void WidgetLayout::Add(const Widget& w) {
    widgets_.push_back(w);
}

// A parent is listed before its children and siblings in child order, the order HitTest relies on.
// The grid must be arranged before the loop, because ChildOf reads the anchors and positions it
// writes.
void WidgetLayout::Visit(const Widget& self, Node& node) {
    Add(self);
    if (const GridLayoutGroup* grid = EnabledComponent<GridLayoutGroup>(node)) {
        grid->Arrange(self.size);
    }
    // Made after the node itself was added, so a mask clips its descendants and not its own
    // widget.
    const Widget parent = ParentOfChildren(self);
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        Node& c = node.child(i);
        if (c.activeSelf()) Visit(ChildOf(parent, c), c);
    }
}

void WidgetLayout::Build(Node& root) {
    // Reserved on first use, not at construction: drivers made per frame stay allocation-free.
    if (widgets_.capacity() == 0) widgets_.reserve(256);
    // The capacity is kept, so later builds seldom allocate. Pointers from Find go stale here.
    widgets_.clear();
    if (!root.activeSelf()) return;
    // Canvases are found anywhere in the tree; inside a canvas every node is a widget.
    if (const Canvas* canvas = EnabledComponent<Canvas>(root)) {
        Visit(RootOf(root, *canvas), root);
        return;
    }
    struct Walker {
        WidgetLayout& layout;
        void Walk(Node& n) {
            for (std::size_t i = 0; i < n.childCount(); ++i) {
                Node& c = n.child(i);
                if (!c.activeSelf()) continue;
                if (const Canvas* canvas = EnabledComponent<Canvas>(c)) {
                    // Visit takes the whole subtree, so a Canvas nested in another is laid out as
                    // an ordinary widget.
                    layout.Visit(RootOf(c, *canvas), c);
                } else {
                    Walk(c);
                }
            }
        }
    };
    Walker{*this}.Walk(root);
}

const WidgetLayout::Widget* WidgetLayout::Find(const Node* node) const {
    for (const Widget& w : widgets_) {
        if (w.node == node) return &w;
    }
    return nullptr;
}

// Runs backwards, so the widget visited last wins where several overlap. A widget that does not
// catch taps lets the point through to those before it.
Node* WidgetLayout::HitTest(glm::vec2 px) const {
    for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it) {
        if (!it->catchesTaps || !it->Contains(px)) continue;
        // Climbs to the nearest handler, so a tap on a label inside a button returns the button.
        // With none up to the canvas root the widget itself is returned, and still blocks what
        // lies behind it.
        for (Node* n = it->node; n; n = n->parent()) {
            if (HasHandler(*n)) return n;
            if (n == it->canvasRoot) break;
        }
        return it->node;
    }
    return nullptr;
}

// Lays out just the path from the nearest enabled Canvas down to `widget`, without touching the
// list from Build. None when no such canvas is above it.
std::optional<WidgetLayout::Widget> WidgetLayout::Locate(Node& widget) {
    std::vector<Node*> chain;
    Node* canvasNode = nullptr;
    const Canvas* canvas = nullptr;
    for (Node* n = &widget; n; n = n->parent()) {
        chain.push_back(n);
        if ((canvas = EnabledComponent<Canvas>(*n))) {
            canvasNode = n;
            break;
        }
    }
    if (!canvasNode) return std::nullopt;
    Widget w = RootOf(*canvasNode, *canvas);
    // The chain runs from widget to canvas, so it is walked from the back; chain[i + 1] is the
    // parent, whose rectangle `w` holds. If the widget is the canvas itself, the loop does not
    // run.
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
        if (const GridLayoutGroup* grid = EnabledComponent<GridLayoutGroup>(*chain[i + 1])) {
            grid->Arrange(w.size);
        }
        w = ChildOf(ParentOfChildren(w), *chain[i]);
    }
    return w;
}

// ChildOf's pivot formula solved for anchoredPosition, so the pivot, not the centre, lands on
// `px`. Widgets already listed keep their old place until the next Build.
bool WidgetLayout::PlaceAt(Node& widget, glm::vec2 px) {
    RectTransform* rt = widget.GetComponent<RectTransform>();
    Node* parent = widget.parent();
    if (!rt || !parent) return false;
    const std::optional<Widget> p = Locate(*parent);
    if (!p || std::fabs(glm::determinant(glm::mat2(p->toScreen))) < kDegenerate) return false;
    const glm::vec2 target = glm::vec2(glm::inverse(p->toScreen) * glm::vec3(px, 1.f));
    const glm::vec2 aMin = p->min + rt->anchorMin * p->size;
    const glm::vec2 aMax = p->min + rt->anchorMax * p->size;
    // With both anchors in the middle of a parent running from -540 to 540, the reference is 0 and
    // a target of 100 is stored as 100.
    rt->anchoredPosition = target - (aMin + (aMax - aMin) * rt->pivot);
    return true;
}

}  // namespace engine
