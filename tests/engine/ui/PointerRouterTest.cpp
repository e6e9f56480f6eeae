// Taps, drags and releases at screen points become the pointer events a finger gives: widgets
// before colliders, Click only for a release on the pressed widget, Enter and Exit on a drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/services/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

using engine::Node;

// Each event becomes "name.Event" in one vector shared by several nodes, so a test can compare the
// order of events across nodes as well as on one. Add writes through log, so the pointer must be
// set before the first event arrives.
struct Recorder : engine::Component {
    std::vector<std::string>* log = nullptr;
    void Add(const char* what) { log->push_back(node()->name() + "." + what); }
    void OnPointerDown() override { Add("Down"); }
    void OnPointerUp() override { Add("Up"); }
    void OnPointerEnter() override { Add("Enter"); }
    void OnPointerExit() override { Add("Exit"); }
    void OnPointerClick() override { Add("Click"); }
};

// A scrolling list: it takes drags and notes where they went.
struct DragRecorder : Recorder {
    // Holds the begin, move and end positions in one sequence, so entries pair up with the drag
    // lines in log.
    std::vector<glm::vec2> points;
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(glm::vec2 px) override { Add("BeginDrag"), points.push_back(px); }
    void OnDrag(glm::vec2 px) override { Add("Drag"), points.push_back(px); }
    void OnEndDrag(glm::vec2 px) override { Add("EndDrag"), points.push_back(px); }
};

class PointerRouterTest : public ::testing::Test {
  protected:
    // The screen size is process-wide, so it is read before being changed and put back by the
    // destructor.
    PointerRouterTest() : saved_(engine::App::screenSize()) {
        engine::App::SetScreen({1080, 1920});
        Node& cam = scene.CreateNode("camera");
        camera = &cam.AddComponent<engine::Camera>();
        camera->orthographicSize = 5.f;  // looking along +z from the origin
        canvas.AddComponent<engine::Canvas>();
        scene.Awaken();
    }
    ~PointerRouterTest() override { engine::App::SetScreen(saved_); }

    // Awaken runs again here because the constructor's call came before this node existed.
    Node& Tile(const char* name, glm::vec3 at) {
        Node& n = scene.CreateNode(name);
        n.SetPosition(at);
        n.AddComponent<engine::BoxCollider>();
        n.AddComponent<Recorder>().log = &log;
        scene.Awaken();
        return n;
    }
    Node& Button(const char* name, glm::vec2 position, glm::vec2 size) {
        Node& n = canvas.AddChild(name);
        auto& r = n.AddComponent<engine::RectTransform>();
        r.anchoredPosition = position;
        r.sizeDelta = size;
        n.AddComponent<engine::Image>();
        n.AddComponent<Recorder>().log = &log;
        scene.Awaken();
        return n;
    }
    // value() requires the node to have a screen point, so a test asks while the node can still be
    // located.
    glm::vec2 At(Node& n) { return driver.ScreenPointOf(n).value(); }

    glm::ivec2 saved_;
    // Declared before scene and therefore destroyed after it, so the recorders' pointers hold for
    // as long as the scene does.
    std::vector<std::string> log;
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    engine::Camera* camera = nullptr;
    // Must stay below scene, because its initialiser creates the node in it.
    Node& canvas = scene.CreateNode("canvas");
};

TEST_F(PointerRouterTest, ATapOnAWidgetEntersPressesReleasesAndClicksIt) {
    Node& play = Button("play", {0.f, -300.f}, {300.f, 120.f});
    EXPECT_EQ(driver.TapScreen(At(play)), &play);
    EXPECT_EQ(log, (std::vector<std::string>{"play.Enter", "play.Down", "play.Up", "play.Click"}));
}

TEST_F(PointerRouterTest, ATapOnATileReachesItsColliderWithoutAClick) {
    Node& tile = Tile("tile", {1.f, 0.f, 5.f});
    EXPECT_EQ(driver.TapScreen(At(tile)), &tile);
    EXPECT_EQ(log, (std::vector<std::string>{"tile.Enter", "tile.Down", "tile.Up"}));
}

TEST_F(PointerRouterTest, AWidgetInFrontOfATileTakesTheTap) {
    Node& tile = Tile("tile", {0.f, 0.f, 5.f});
    Node& panel = Button("panel", {0.f, 0.f}, {600.f, 600.f});
    // The panel covers 600 pixels around the screen centre, where the tile also projects, so both
    // could take this point.
    EXPECT_EQ(driver.TapScreen(At(tile)), &panel);
    panel.SetActive(false);
    EXPECT_EQ(driver.TapScreen(At(tile)), &tile);
}

TEST_F(PointerRouterTest, ReleasingOffThePressedWidgetReleasesItWithoutAClick) {
    Node& ok = Button("ok", {0.f, -300.f}, {300.f, 120.f});
    driver.PressScreen(At(ok));
    driver.DragScreen({10.f, 10.f});
    driver.ReleaseScreen({10.f, 10.f});
    // Leaving the button gives Exit during the drag, but Up still goes to it on release because it
    // took the press. Only the Click depends on where the finger ends.
    EXPECT_EQ(log, (std::vector<std::string>{"ok.Enter", "ok.Down", "ok.Exit", "ok.Up"}));
}

TEST_F(PointerRouterTest, DraggingFromTileToTileLeavesOneAndEntersTheOther) {
    Node& a = Tile("a", {-1.5f, 0.f, 5.f});
    Node& b = Tile("b", {1.5f, 0.f, 5.f});
    driver.PressScreen(At(a));
    driver.DragScreen(At(a) + glm::vec2(3.f, 0.f));  // still on a: nothing new
    driver.DragScreen(At(b));
    driver.ReleaseScreen(At(b));
    // The release happens over b, yet Up belongs to a, which was pressed. b gets Enter alone, with
    // neither Down nor Up.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Enter", "a.Down", "a.Exit", "b.Enter", "a.Up"}));
}

TEST_F(PointerRouterTest, AFingerMovedFarFromAPressInAListEndsThePressAndDragsTheList) {
    Node& list = canvas.AddChild("list");
    list.AddComponent<engine::RectTransform>().sizeDelta = {800.f, 1200.f};
    // The list has no Image, so the press lands on the item; the drag then reaches the list as the
    // item's parent that accepts drags.
    DragRecorder& scroll = list.AddComponent<DragRecorder>();
    scroll.log = &log;
    Node& item = list.AddChild("item");
    item.AddComponent<engine::RectTransform>().sizeDelta = {200.f, 200.f};
    item.AddComponent<engine::Image>();
    item.AddComponent<Recorder>().log = &log;
    scene.Awaken();
    const glm::vec2 at = At(item);
    // Taken from the router for this screen size, so the two drags below stay one pixel either
    // side of the limit if the limit changes.
    const float threshold = engine::PointerRouter::DragThreshold(engine::App::screenSize());

    // Under the threshold the press stands and the release clicks.
    driver.PressScreen(at);
    driver.DragScreen(at + glm::vec2(0.f, threshold - 1.f));
    driver.ReleaseScreen(at + glm::vec2(0.f, threshold - 1.f));
    EXPECT_EQ(log, (std::vector<std::string>{"item.Enter", "item.Down", "item.Up", "item.Click"}));

    log.clear();
    driver.PressScreen(at);
    driver.DragScreen(at + glm::vec2(0.f, threshold + 1.f));
    driver.DragScreen(at + glm::vec2(0.f, 90.f));
    driver.ReleaseScreen(at + glm::vec2(0.f, 120.f));
    // No item.Enter this time, as the first release left the pointer on the item. The first move
    // past the threshold yields four lines: Exit and Up end the press, then BeginDrag and Drag
    // follow at once. The second move adds one Drag and the release EndDrag.
    EXPECT_EQ(log, (std::vector<std::string>{"item.Down", "item.Exit", "item.Up", "list.BeginDrag",
                                             "list.Drag", "list.Drag", "list.EndDrag"}));
    // BeginDrag reports the original press point, not the point where the threshold was crossed,
    // so a list can count the whole movement from the start.
    EXPECT_EQ(scroll.points,
              (std::vector<glm::vec2>{at, at + glm::vec2(0.f, threshold + 1.f),
                                      at + glm::vec2(0.f, 90.f), at + glm::vec2(0.f, 120.f)}));
}

TEST_F(PointerRouterTest, TheLastThingTouchedIsLeftWhenTheNextPressLandsElsewhere) {
    Node& a = Tile("a", {-1.5f, 0.f, 5.f});
    Node& b = Tile("b", {1.5f, 0.f, 5.f});
    driver.TapScreen(At(a));
    // Only the log is cleared; the router still remembers a as the thing under the pointer, which
    // is what the next two taps depend on.
    log.clear();
    driver.TapScreen(At(a));
    EXPECT_EQ(log, (std::vector<std::string>{"a.Down", "a.Up"})) << "still on it";
    log.clear();
    driver.TapScreen(At(b));
    EXPECT_EQ(log, (std::vector<std::string>{"a.Exit", "b.Enter", "b.Down", "b.Up"}));
}

TEST_F(PointerRouterTest, NothingHappensForATapOnEmptyScreenOrAMoveWithoutAPress) {
    Tile("tile", {0.f, 0.f, 5.f});
    EXPECT_EQ(driver.TapScreen({5.f, 5.f}), nullptr);
    // This point lies over the tile, so the silence comes from the missing press and not from a
    // miss.
    driver.DragScreen({540.f, 960.f});
    driver.ReleaseScreen({540.f, 960.f});
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerRouterTest, AWidgetsScreenPointIsItsRectangleCentre) {
    Node& corner = Button("corner", {0.f, 0.f}, {100.f, 50.f});
    auto* r = corner.GetComponent<engine::RectTransform>();
    // Anchors and pivot all sit at the top left, so the widget spans 0 to 100 across and 0 to 50
    // down. The expected (50, 25) is its middle; its pivot would be (0, 0).
    r->anchorMin = r->anchorMax = r->pivot = {0.f, 1.f};
    EXPECT_EQ(driver.ScreenPointOf(corner), glm::vec2(50.f, 25.f));
}

}  // namespace
