// The renderer draws the test scene where picking and widget layout say things are: pictures on
// tile tops, shaded sides, lines, widgets, the timer's fill, text; and batches its draw calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/ImageWrite.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Picking.h"
#include "engine/scene/Scene.h"
#include "engine/services/App.h"
#include "engine/ui/WidgetLayout.h"
#include "platform/headless/HeadlessDriver.h"
#include "tests/render/RenderTestScene.h"
#include "tests/render/RenderWindow.h"

namespace rendertest {
namespace {

constexpr glm::ivec2 kWindow{540, 960};

// A frame read back as packed RGB, three bytes a pixel. At() applies no vertical flip, so rows
// must run the same way as the screen points given to it: in a frame 540 wide, (10, 2) starts at
// byte (2 * 540 + 10) * 3 = 3270.
struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    glm::vec3 At(glm::vec2 px) const {
        // Points outside the frame read the nearest edge pixel, so (600, -3) in a 540x960 frame
        // reads (539, 0). A caller that must not accept an edge pixel has to check the range
        // itself.
        const int x = std::clamp(static_cast<int>(px.x), 0, w - 1);
        const int y = std::clamp(static_cast<int>(px.y), 0, h - 1);
        const uint8_t* p = &rgb[static_cast<std::size_t>((y * w + x) * 3)];
        return glm::vec3(p[0], p[1], p[2]) / 255.f;
    }
};

bool Close(glm::vec3 got, glm::vec3 want, float tolerance) {
    const glm::vec3 d = glm::abs(got - want);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

// Colours within a few steps of 8-bit rounding and filtering.
::testing::AssertionResult Near(glm::vec3 got, glm::vec3 want, float tolerance = 0.035f) {
    // The default 0.035 is about 9 of 255 steps, and each channel has to meet it on its own.
    if (Close(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", "
           << want.y << ", " << want.z << ")";
}

// Gives each test a fresh scene. SetUp builds the content and awakens it, a test may then change
// nodes, and Draw returns the pixels. PointOf and WidgetOf supply the screen positions at which
// those pixels are checked, so drawing is compared with the engine's own projection and layout.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        win_ = RenderWindow::Open(kWindow);
        // A skip here leaves both optionals empty. Google Test still calls TearDown, where
        // resetting an empty optional does nothing.
        if (!win_) GTEST_SKIP() << "no display to open a window on";
        screen_ = win_->window->framebufferSize();
        engine::App::SetScreen(screen_);
        scene_.emplace();
        content_.emplace(*scene_, options_);
        scene_->Awaken();
    }
    void TearDown() override {
        // The content owns the textures and materials that the scene's components point to, so
        // nothing may be drawn between these two resets.
        content_.reset();
        scene_.reset();
    }
    // Runs once after the suite's last test, not after each one.
    static void TearDownTestSuite() { RenderWindow::Close(); }

    Frame Draw() {
        win_->renderer->Render(*scene_, screen_);
        Frame f;
        EXPECT_TRUE(win_->renderer->ReadPixels(f.rgb, f.w, f.h));
        // To look at what a check saw: CRITTER_RENDER_SHOTS=<folder> keeps every frame.
        if (const char* dir = std::getenv("CRITTER_RENDER_SHOTS")) {
            // The file is named after the test, so a test that draws several times overwrites its
            // picture and the last frame stays.
            const std::string name =
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
            engine::WritePng(std::string(dir) + "/" + name + ".png", f.w, f.h, 3, f.rgb.data());
        }
        // Swap only after the read back, since the back buffer is undefined afterwards.
        win_->window->SwapBuffers();
        return f;
    }
    glm::vec2 PointOf(engine::Node& n) {
        engine::HeadlessDriver driver(*scene_);
        const std::optional<glm::vec2> p = driver.ScreenPointOf(n);
        // An ASSERT cannot be used in a function that returns a value, so a missing point is
        // recorded as a failure and the test goes on with (0, 0).
        EXPECT_TRUE(p.has_value());
        return p.value_or(glm::vec2(0.f));
    }
    engine::WidgetLayout::Widget WidgetOf(engine::Node& n) {
        const auto w = engine::WidgetLayout::Locate(n);
        EXPECT_TRUE(w.has_value());
        return w.value_or(engine::WidgetLayout::Widget{});
    }

    Options options_;
    RenderWindow* win_ = nullptr;
    glm::ivec2 screen_{0};
    std::optional<engine::Scene> scene_;
    std::optional<RenderTestScene> content_;
};

TEST_F(RenderTest, TheCornersShowTheCameraClearColour) {
    const Frame f = Draw();
    const glm::vec3 clear(RenderTestScene::kClear);
    // The samples sit two pixels in from each edge: in a frame 540 wide, column 537 where the last
    // is 539.
    for (const glm::vec2 p : {glm::vec2(2, 2), glm::vec2(f.w - 3, 2), glm::vec2(2, f.h - 3),
                              glm::vec2(f.w - 3, f.h - 3)}) {
        EXPECT_TRUE(Near(f.At(p), clear)) << "at " << p.x << ", " << p.y;
    }
}

TEST_F(RenderTest, EveryPlainTileShowsItsPictureWhereATapWouldReachIt) {
    const Frame f = Draw();
    for (const Tile& t : content_->tiles) {
        // The highlighted face is drawn with a different _Value, so it does not show its plain
        // picture colour.
        if (t.node == content_->highlighted) continue;
        const glm::vec2 p = PointOf(*t.node);
        EXPECT_TRUE(Near(f.At(p), glm::vec3(t.picture))) << t.node->name() << " at " << p.x;
        // The pixel and the pick use the same point, which ties what is seen to what a tap
        // selects.
        EXPECT_EQ(engine::Picking::PickCollider(scene_->root(), *content_->camera, p, screen_),
                  t.node);
    }
}

TEST_F(RenderTest, AHighlightedFaceIsBrighterAndWarmerThanItsPicture) {
    const Frame f = Draw();
    const Tile& t = content_->tiles.back();
    ASSERT_EQ(t.node, content_->highlighted);
    const glm::vec3 got = f.At(PointOf(*t.node));
    const glm::vec3 plain(t.picture);
    // The sum of the channels measures brightness, and red minus blue measures warmth.
    EXPECT_GT(got.x + got.y + got.z, plain.x + plain.y + plain.z + 0.15f);
    EXPECT_GT(got.x - got.z, plain.x - plain.z);
}

TEST_F(RenderTest, ATileSideTurnedToTheCameraIsAShadeDarkerThanItsColour) {
    const Frame f = Draw();
    // The front row's faces towards the camera (-z) are not covered by any other tile.
    const engine::Node& front = *content_->tiles.front().node;
    // In the cube's own space z = -0.5 is the middle of its front side; the world matrix applies
    // the 0.9 scale and the tile's place.
    const glm::vec3 side = glm::vec3(front.WorldMatrix() * glm::vec4(0.f, 0.f, -0.5f, 1.f));
    const glm::vec2 p = engine::Picking::WorldToScreen(*content_->camera, side, screen_);
    const glm::vec3 got = f.At(p);
    const glm::vec3 body(RenderTestScene::kBody);
    // The side must be shaded visibly, yet keep more than half of its colour.
    EXPECT_LT(got.x, body.x - 0.05f);
    EXPECT_GT(got.x, body.x * 0.5f);
    // Darker, not another hue.
    EXPECT_NEAR(got.x / got.z, body.x / body.z, 0.06f);
}

TEST_F(RenderTest, ARaisedTileShadowsItsNeighboursAndTheGroundAndItsFaceReadsBrighter) {
    // Every tile casts on the plane under the board; tile 3 (back row, left) is lifted well
    // clear of the others, tile 0 stands in front of it.
    constexpr float kPlane = -0.45f;  // the cubes' bottoms at rest
    for (const Tile& t : content_->tiles) {
        auto* body = t.node->GetComponent<engine::MeshRenderer>();
        body->castsShadow = true;
        body->shadowPlane = kPlane;
    }
    const Tile& raised = content_->tiles[3];
    const Tile& front = content_->tiles[0];
    const glm::vec3 rest = raised.node->position();
    // On the front tile's face, near the raised one; on the ground left of the board.
    const glm::vec3 onNeighbour = front.node->position() + glm::vec3(0.f, 0.451f, 0.3f);
    // A cube is 0.9 wide, so its left side is 0.45 from its centre and this point lies 0.3 beyond
    // it, at the height of the shadow plane.
    const glm::vec3 onGround = rest + glm::vec3(-0.75f, kPlane, -0.4f);
    const auto at = [&](const Frame& f, glm::vec3 world) {
        return f.At(engine::Picking::WorldToScreen(*content_->camera, world, screen_));
    };
    const Frame flat = Draw();
    // The baseline for the later comparison. The sample is 0.3 behind the tile's centre, still
    // inside the picture's plain area, which ends near 0.32 before the darker frame begins.
    ASSERT_TRUE(Near(at(flat, onNeighbour), glm::vec3(front.picture)))
        << "tiles at rest shade nothing on each other";
    const glm::vec3 groundBefore = at(flat, onGround);

    raised.node->SetPosition(rest + glm::vec3(0.f, 1.2f, 0.f));
    const Frame lifted = Draw();
    const glm::vec3 neighbour = at(lifted, onNeighbour);
    const glm::vec3 picture(front.picture);
    EXPECT_LT(neighbour.x, picture.x - 0.05f) << "no shadow on the tile in front";
    // A shadow that scales all channels alike leaves the ratio of green to red as it was.
    EXPECT_NEAR(neighbour.y / neighbour.x, picture.y / picture.x, 0.08f)
        << "darker, not another hue";
    const glm::vec3 ground = at(lifted, onGround);
    // The ground is compared with its own earlier colour and must lose more than 4 percent of its
    // brightness.
    EXPECT_LT(ground.x + ground.y + ground.z,
              0.96f * (groundBefore.x + groundBefore.y + groundBefore.z))
        << "no shadow on the ground beside the board";

    // The point is projected after the move, because a raised tile appears elsewhere on the
    // screen.
    const glm::vec3 face = lifted.At(PointOf(*raised.node));
    const glm::vec3 plain(raised.picture);
    EXPECT_GT(face.x + face.y + face.z, plain.x + plain.y + plain.z + 0.08f)
        << "a raised face reads no brighter";

    // The shadow grows with the height: held lower, it no longer reaches that far in front.
    raised.node->SetPosition(rest + glm::vec3(0.f, 0.95f, 0.f));
    const glm::vec3 lower = at(Draw(), onNeighbour);
    EXPECT_GT(lower.x, neighbour.x + 0.05f);
}

TEST_F(RenderTest, WidgetsShowTheirColourOrPictureInsideTheirRectangles) {
    const Frame f = Draw();
    // Off the banner's centre, where its label is.
    EXPECT_TRUE(Near(f.At(WidgetOf(*content_->banner).ScreenPoint({0.03f, 0.5f})),
                     glm::vec3(RenderTestScene::kBanner)));
    EXPECT_TRUE(
        Near(f.At(WidgetOf(*content_->button).ScreenCenter()), glm::vec3(0.95f, 0.55f, 0.10f)));
}

TEST_F(RenderTest, TheTimerBarIsCutAtItsFillAmountFromTheLeft) {
    const Frame f = Draw();
    const engine::WidgetLayout::Widget bar = WidgetOf(*content_->timer);
    // The scene fills the bar to 0.5, so 0.25 and 0.75 fall well to either side of the cut.
    EXPECT_TRUE(Near(f.At(bar.ScreenPoint({0.25f, 0.5f})), glm::vec3(RenderTestScene::kTimer)));
    // The wider tolerance makes this check stricter: some channel must differ by more than 0.2, so
    // a slightly wrong bar colour does not pass as absent.
    EXPECT_FALSE(
        Near(f.At(bar.ScreenPoint({0.75f, 0.5f})), glm::vec3(RenderTestScene::kTimer), 0.2f));
}

TEST_F(RenderTest, AnImageDisabledOrOnAnInactiveNodeIsNotDrawn) {
    // Covers both ways of hiding an image: the component switched off on its node, and the whole
    // node made inactive.
    content_->button->GetComponent<engine::Image>()->SetEnabled(false);
    content_->timer->SetActive(false);
    const Frame f = Draw();
    // An inactive node must still have a layout, as WidgetOf expects one.
    const engine::WidgetLayout::Widget bar = WidgetOf(*content_->timer);
    EXPECT_FALSE(Near(f.At(WidgetOf(*content_->button).ScreenCenter()),
                      glm::vec3(0.95f, 0.55f, 0.10f), 0.2f));
    EXPECT_FALSE(
        Near(f.At(bar.ScreenPoint({0.25f, 0.5f})), glm::vec3(RenderTestScene::kTimer), 0.2f));
}

TEST_F(RenderTest, TheLineIsDrawnThroughItsPoints) {
    const Frame f = Draw();
    const glm::vec2 p =
        engine::Picking::WorldToScreen(*content_->camera, content_->lineMiddle, screen_);
    EXPECT_TRUE(Near(f.At(p), glm::vec3(RenderTestScene::kLine)));
}

TEST_F(RenderTest, TextPutsInkOfItsColourAndItsOutlineInsideItsRectangle) {
    const Frame f = Draw();
    const engine::Rect r = WidgetOf(*content_->label).ScreenBounds();
    int ink = 0, outline = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            const glm::vec3 c = f.At({x, y});
            // Smoothed edge pixels blend two colours and mostly match neither, so the counts stand
            // for solid ink and solid outline.
            if (Close(c, glm::vec3(RenderTestScene::kLabel), 0.06f)) ++ink;
            // This colour repeats the label's effectColor in the scene, and the two must change
            // together.
            if (Close(c, glm::vec3(0.3f, 0.05f, 0.15f), 0.06f)) ++outline;
        }
    }
    EXPECT_GT(ink, 400);
    EXPECT_GT(outline, 200);
}

TEST_F(RenderTest, TilesSharingABodyMaterialOrAFacePictureAreDrawnInOneCallEach) {
    Draw();
    const engine::GlRenderer::FrameStats& s = win_->renderer->stats();
    // One call draws all cube bodies, plus one for each picture in use: three pictures make four
    // calls. The highlighted face must not add a call.
    EXPECT_EQ(s.meshDrawCalls, 1 + content_->distinctPictures);
    // Each tile is two instances, a body and a face.
    EXPECT_EQ(s.meshInstances, 2 * static_cast<int>(content_->tiles.size()));
}

TEST_F(RenderTest, ANarrowerScreenKeepsTilesWhereProjectionAndPickingPutThem) {
    // The window keeps its size; drawing into a narrower part of it is what a resize does.
    screen_ = {kWindow.x / 2, kWindow.y};
    // The engine's screen size must match the size that Draw and the picking calls take from
    // screen_.
    engine::App::SetScreen(screen_);
    const Frame f = Draw();
    ASSERT_EQ(f.w, screen_.x);
    for (const Tile& t : content_->tiles) {
        if (t.node == content_->highlighted) continue;
        const glm::vec2 p = PointOf(*t.node);
        // Tiles can fall outside the narrower view, where At() would clamp and compare an
        // unrelated edge pixel.
        if (p.x < 0.f || p.x >= static_cast<float>(f.w)) continue;
        EXPECT_TRUE(Near(f.At(p), glm::vec3(t.picture))) << t.node->name();
    }
}

}  // namespace
}  // namespace rendertest
