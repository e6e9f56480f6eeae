// Canvas scale, widget rectangles from anchors, pivots, sizes, scale and rotation, grid layout,
// placing a widget at a screen point, and which widget a tap reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/services/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetLayout.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::RectTransform;
using engine::WidgetLayout;

// Has no behaviour of its own: its presence on a node is enough to make taps on that node's child
// images go to it.
struct Handler : engine::Component {};

// Locate works out one widget straight from the tree, while HitTest, Find and widgets() are used
// after Build. The tests therefore call Build again once they have changed the tree.
class WidgetLayoutTest : public ::testing::Test {
  protected:
    WidgetLayoutTest() : saved_(engine::App::screenSize()) {
        engine::App::SetScreen({1080, 1920});
        canvasNode.AddComponent<engine::Canvas>();
    }
    ~WidgetLayoutTest() override { engine::App::SetScreen(saved_); }

    // Anchors and pivot are fractions with y pointing up, so {0, 1} is the top left, and a
    // positive position.y moves the widget up. The screen rectangles expected from it have y
    // pointing down.
    Node& Widget(Node& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        Node& n = parent.AddChild(name);
        auto& r = n.AddComponent<RectTransform>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return n;
    }
    Node& Centred(Node& parent, const std::string& name, glm::vec2 size) {
        return Widget(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, size);
    }
    // A widget that cannot be located fails the expectation and yields an empty Rect, so the
    // optional is not dereferenced and the caller's comparisons still run.
    static Rect Bounds(Node& n) {
        const auto w = WidgetLayout::Locate(n);
        EXPECT_TRUE(w.has_value());
        return w ? w->ScreenBounds() : Rect{};
    }
    static void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
        EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
        EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
        EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
    }
    // Rebuilds on each call, so a test can flip a flag and ask again without working from a stale
    // layout.
    Node* Hit(glm::vec2 px) {
        layout.Build(scene.root());
        return layout.HitTest(px);
    }

    glm::ivec2 saved_;
    engine::Scene scene;
    Node& canvasNode = scene.CreateNode("canvas");
    WidgetLayout layout;
};

// With match m the scale is (width / 1080)^(1 - m) * (height / 1920)^m, so 0 follows the width
// alone and 1 the height alone. For 2160 x 1920 at 0.5 that is the square root of 2 * 1, about
// 1.414, where a plain average of the two ratios would give 1.5.
TEST(CanvasScale, FollowsTheWidthTheHeightOrTheirBlendInLogSpace) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1080.f, 1920.f}, 0.f, 1.f},
        {{1080.f, 1920.f}, 1.f, 1.f},
        {{1080.f, 2160.f}, 0.f, 1.f},
        {{1080.f, 2160.f}, 1.f, 1.125f},
        {{1536.f, 2048.f}, 1.f, 2048.f / 1920.f},
        {{1536.f, 2048.f}, 0.f, 1536.f / 1080.f},
        {{540.f, 960.f}, 0.5f, 0.5f},
        // Twice as wide, as tall: halfway in log space is the square root of 2.
        {{2160.f, 1920.f}, 0.5f, 1.41421356f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::Canvas::ScaleFactor(c.screen, {1080.f, 1920.f}, c.match), c.scale,
                    1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

// The size is the anchors' span of the parent plus sizeDelta, and the pivot sits at the anchor
// point plus the position. "Stretched along the top" is 1080 - 200 = 880 wide and 0 + 150 high,
// with its top 100 below the screen's. "Moved right and up" has its pivot at (640, 1920 - 1160 =
// 760), so a 10 pixel box starts at (635, 755).
TEST_F(WidgetLayoutTest, RectanglesFollowAnchorsPivotPositionAndSize) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect screen;
    };
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {490, 910, 100, 100}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 50}, {10, 20, 200, 50}},
        {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-30, 40}, {100, 60}, {950, 1820, 100, 60}},
        {"stretched both ways, inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -100},
         {20, 50, 1040, 1820}},
        {"stretched along the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -100},
         {-200, 150},
         {100, 100, 880, 150}},
        {"pivot at its bottom left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 100},
         {540, 860, 100, 100}},
        {"moved right and up",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 200},
         {10, 10},
         {635, 755, 10, 10}},
    };
    for (const Case& c : cases) {
        // Widgets from earlier cases stay on the canvas. They do no harm, since each one is placed
        // against the canvas and not against its siblings.
        Node& n = Widget(canvasNode, c.what, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(Bounds(n), c.screen, c.what);
    }
}

TEST_F(WidgetLayoutTest, AChildIsAnchoredInsideItsParentsRectangle) {
    Node& parent =
        Widget(canvasNode, "parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 200});
    // The parent's pivot is its bottom left, placed at the screen centre, so it covers x 540 to
    // 740 and y 760 to 960. Its top right is (740, 760), and the child is centred there.
    Node& child = Widget(parent, "child", {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    ExpectRect(Bounds(child), {730, 750, 20, 20}, "at the parent's top right");
    // A plain node between them shares its parent's rectangle.
    Node& group = parent.AddChild("group");
    // The group has no RectTransform. Its child is anchored to the outer parent's bottom left at
    // (540, 960) and rises 10 pixels from there.
    Node& inGroup = Widget(group, "in group", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    ExpectRect(Bounds(inGroup), {540, 950, 10, 10}, "at the parent's bottom left");
}

TEST_F(WidgetLayoutTest, CanvasUnitsScaleToPixelsWithTheScreen) {
    // Both ratios are 2 on this screen, so the result does not depend on how the canvas blends
    // width and height.
    engine::App::SetScreen({2160, 3840});
    Node& n = Widget(canvasNode, "corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 50});
    ExpectRect(Bounds(n), {20, 40, 400, 100}, "twice the reference resolution");
    engine::App::SetScreen({1536, 2048});
    // On this screen the ratios differ: the width would give about 1.422 and the height about
    // 1.067, so the match value decides the result. The same node is measured again with no other
    // step between.
    canvasNode.GetComponent<engine::Canvas>()->matchWidthOrHeight = 1.f;
    const float s = 2048.f / 1920.f;
    ExpectRect(Bounds(n), {10 * s, 20 * s, 200 * s, 50 * s}, "a tablet matching the height");
}

TEST_F(WidgetLayoutTest, ScaleAndRotationActAboutThePivot) {
    Node& grown = Centred(canvasNode, "grown", {100, 100});
    grown.SetLocalScale(glm::vec3(2.f));
    // Unscaled it would start at (490, 910). Doubling about the centre pivot pushes each side out
    // by 50.
    ExpectRect(Bounds(grown), {440, 860, 200, 200}, "scaled twice");

    Node& turned = Centred(canvasNode, "turned", {200, 100});
    turned.SetLocalEulerAngles({0.f, 0.f, 90.f});
    ExpectRect(Bounds(turned), {490, 860, 100, 200}, "a quarter turn");
    // Counter-clockwise on screen: its right edge is now on top.
    const glm::vec2 right = WidgetLayout::Locate(turned)->ScreenPoint({1.f, 0.5f});
    // The middle of the right edge lies 100 pixels from the pivot at (540, 960), so a quarter turn
    // carries it straight up to y 860. A clockwise turn would give 1060, which the bounds alone
    // could not tell apart.
    EXPECT_NEAR(right.x, 540.f, 1e-3f);
    EXPECT_NEAR(right.y, 860.f, 1e-3f);
}

// A cell's column step is 100 + 10 and its row step 80 + 20, counted from the padding at (5, 7).
// The fifth active cell is thus in row 1, column 1, at (5 + 110, 7 + 100) = (115, 107).
TEST_F(WidgetLayoutTest, AGridPlacesItsActiveChildrenRowByRowFromTheTopLeft) {
    Node& gridNode = Widget(canvasNode, "grid", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1000, 1000});
    auto& grid = gridNode.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {100, 80};
    grid.spacing = {10, 20};
    grid.constraintCount = 3;
    grid.padding.left = 5;
    grid.padding.top = 7;
    std::vector<Node*> cells;
    for (int i = 0; i < 7; ++i) {
        // Cells keep whatever pivot they have; the grid places their rectangle.
        cells.push_back(&Widget(gridNode, "cell", {0.5f, 0.5f}, {0.5f, 0.5f},
                                {i % 2 ? 0.f : 0.5f, 0.5f}, {0, 0}, {1, 1}));
    }
    // An inactive child takes no slot: the fourth child moves into the third place, and the six
    // that remain fill two full rows.
    cells[2]->SetActive(false);
    const glm::vec2 expected[] = {{5, 7}, {115, 7}, {225, 7}, {5, 107}, {115, 107}, {225, 107}};
    // Counts active cells only, so expected is indexed by slot and not by position in cells.
    int k = 0;
    for (Node* c : cells) {
        if (!c->activeSelf()) continue;
        ExpectRect(Bounds(*c), {expected[k].x, expected[k].y, 100, 80},
                   "active cell " + std::to_string(k));
        ++k;
    }

    grid.childAlignment = engine::TextAnchor::UpperCenter;
    // Three cells and two gaps, padding on the left: 325 of the 1000 wide grid.
    ExpectRect(Bounds(*cells[0]), {5 + (1000 - 325) * 0.5f, 7, 100, 80}, "centred block");
    // Two rows of three: 5 + 3 * 100 + 2 * 10 = 325 wide and 7 + 2 * 80 + 20 = 187 high. The count
    // is passed in, so the size can be asked for without that many children.
    EXPECT_EQ(grid.PreferredSize(6), glm::vec2(325, 7 + 2 * 80 + 20));
}

TEST_F(WidgetLayoutTest, PlacingAWidgetAtAScreenPointPutsItsPivotThere) {
    Node& parent = Widget(canvasNode, "panel", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400});
    parent.SetLocalScale(glm::vec3(0.5f));
    Node& bar = Widget(parent, "bar", {1, 1}, {1, 1}, {0, 0.5f}, {0, 0}, {300, 30});
    // The panel is drawn at half size, so its top right, the bar's anchor, shows at (300, 1620).
    // The target is 20 pixels right of that and 120 above it, which is (40, 240) in the panel's
    // own units. Placing must therefore undo the parent's scale.
    ASSERT_TRUE(WidgetLayout::PlaceAt(bar, {320.f, 1500.f}));
    const glm::vec2 pivot = WidgetLayout::Locate(bar)->ScreenPoint({0.f, 0.5f});
    EXPECT_NEAR(pivot.x, 320.f, 1e-3f);
    EXPECT_NEAR(pivot.y, 1500.f, 1e-3f);
}

TEST_F(WidgetLayoutTest, TheTopmostImageUnderThePointTakesTheTap) {
    Node& back = Centred(canvasNode, "back", {400, 400});
    back.AddComponent<engine::Image>();
    Node& front = Centred(canvasNode, "front", {100, 100});
    auto& frontImage = front.AddComponent<engine::Image>();
    EXPECT_EQ(Hit({540, 960}), &front);
    // x 690 is past the front image, which ends at 590, but still on the back one, which ends at
    // 740.
    EXPECT_EQ(Hit({540 + 150, 960}), &back);
    EXPECT_EQ(Hit({10, 10}), nullptr);

    frontImage.raycastTarget = false;
    EXPECT_EQ(Hit({540, 960}), &back) << "a decorative image lets the tap through";
    // Each switch is turned back on before the next is tried, so every miss below has a single
    // cause.
    frontImage.raycastTarget = true;
    frontImage.SetEnabled(false);
    EXPECT_EQ(Hit({540, 960}), &back) << "a disabled image is not there";
    frontImage.SetEnabled(true);
    front.SetActive(false);
    EXPECT_EQ(Hit({540, 960}), &back) << "an inactive widget is not there";
    // The back image is still active and enabled itself, so only its inactive parent can hide it.
    canvasNode.SetActive(false);
    EXPECT_EQ(Hit({540, 960}), nullptr) << "nor is anything on an inactive canvas";
}

TEST_F(WidgetLayoutTest, ATapOnAPartOfAButtonReachesTheButton) {
    Node& button = Centred(canvasNode, "button", {300, 120});
    button.AddComponent<engine::Image>();
    button.AddComponent<Handler>();
    Node& icon = Centred(button, "icon", {60, 60});
    icon.AddComponent<engine::Image>();
    Node& caption = Centred(button, "caption", {300, 120});
    caption.AddComponent<engine::Text>().text = "Play";
    EXPECT_EQ(Hit({540, 960}), &button) << "the icon passes the tap to its button";
    // x 660 is beyond the icon, which ends at 570, but still under the caption, which is as wide
    // as the button.
    EXPECT_EQ(Hit({540 + 120, 960}), &button) << "captions do not catch taps at all";

    // A sibling of the button and not its child, so there is no handler to pass the tap up to. The
    // badge itself is returned, and the button beneath does not get it.
    Node& badge = Centred(canvasNode, "badge", {50, 50});
    badge.AddComponent<engine::Image>();
    EXPECT_EQ(Hit({540, 960}), &badge) << "an image with no handler above still blocks the tap";
}

TEST_F(WidgetLayoutTest, ATurnedOrVanishedWidgetIsTappedOnlyWhereItShows) {
    Node& diamond = Centred(canvasNode, "diamond", {100, 100});
    diamond.AddComponent<engine::Image>();
    diamond.SetLocalEulerAngles({0.f, 0.f, 45.f});
    // Turned by 45 degrees, the square reaches 70.7 pixels from its centre along each axis. 65
    // straight up is inside; 60 across and 60 up add up to 120, beyond the slanted edge although
    // each is within the bounds.
    EXPECT_EQ(Hit({540, 960 - 65}), &diamond);
    EXPECT_EQ(Hit({540 + 60, 960 - 60}), nullptr) << "inside its bounds, outside the diamond";
    // Zero scale squeezes the rectangle into one point, so a screen point cannot be mapped back
    // into it. The test must miss even at the exact centre.
    diamond.SetLocalScale(glm::vec3(0.f));
    EXPECT_EQ(Hit({540, 960}), nullptr);
}

TEST_F(WidgetLayoutTest, AMaskCutsItsDescendantsDrawingAndTapsToItsInsetRectangle) {
    // A 400 x 400 window at the screen's centre, 100 units off its bottom: the clip runs from
    // (340, 760) to (740, 1060). A row inside it, one across its lower edge, one below it.
    Node& window = Centred(canvasNode, "window", {400, 400});
    engine::RectMask& mask = window.AddComponent<engine::RectMask>();
    mask.insetBottom = 100.f;
    Node& inside =
        Widget(window, "inside", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {100, 100});
    Node& across =
        Widget(window, "across", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {100, 100});
    Node& below =
        Widget(window, "below", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {100, 100});
    Node& deeper = Centred(across, "deeper", {100, 100});
    // The window gets no Image, so a point where every row is cut away finds nothing at all.
    for (Node* n : {&inside, &across, &below, &deeper}) n->AddComponent<engine::Image>();

    // Find is used directly here, so the layout has to be built first; Hit does this by itself.
    layout.Build(scene.root());
    ExpectRect(layout.Find(&inside)->clip, Rect{340, 760, 400, 300}, "the clip");
    EXPECT_TRUE(layout.Find(&deeper)->clipped) << "a grandchild is cut too";
    EXPECT_FALSE(layout.Find(&window)->clipped) << "the mask does not cut its own widget";

    EXPECT_EQ(Hit({540, 860}), &inside);
    // "across" and its child cover the same area, y 1010 to 1110, and the child is on top. The
    // clip ends at 1060, so 1040 is tapped while 1090, still on both rectangles, is not.
    EXPECT_EQ(Hit({540, 1040}), &deeper) << "the part of a row inside the window is tapped";
    EXPECT_EQ(Hit({540, 1090}), nullptr) << "the part under the window's edge is not";
    EXPECT_EQ(Hit({540, 1260}), nullptr) << "a row wholly out of the window is not there";

    // Masks nest by intersection; a disabled mask cuts nothing.
    engine::RectMask& inner = across.AddComponent<engine::RectMask>();
    // The inner mask alone would allow x 540 to 590 and y 1010 to 1110. The outer one stops at y
    // 1060, which leaves 50 x 50.
    inner.insetLeft = 50.f;
    layout.Build(scene.root());
    ExpectRect(layout.Find(&deeper)->clip, Rect{540, 1010, 50, 50}, "the nested clip");
    mask.SetEnabled(false);
    inner.SetEnabled(false);
    EXPECT_EQ(Hit({540, 1260}), &below);
    EXPECT_FALSE(layout.Find(&below)->clipped);
}

TEST_F(WidgetLayoutTest, WidgetsAreListedInDrawingOrderWithLaterSiblingsOnTop) {
    Node& a = Centred(canvasNode, "a", {10, 10});
    Node& a1 = Centred(a, "a1", {10, 10});
    Node& b = Centred(canvasNode, "b", {10, 10});
    Node& hidden = Centred(canvasNode, "hidden", {10, 10});
    hidden.SetActive(false);
    layout.Build(scene.root());
    std::vector<Node*> order;
    for (const WidgetLayout::Widget& w : layout.widgets()) order.push_back(w.node);
    // A parent comes before its children, and a whole subtree before the next sibling, so a1
    // precedes b. The canvas node is listed too, and the inactive widget is left out.
    EXPECT_EQ(order, (std::vector<Node*>{&canvasNode, &a, &a1, &b}));
}

}  // namespace
