// Fitting the board camera, the widget canvas, the timer bar and the background to the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/services/App.h"
#include "level/BgScale.h"
#include "level/CameraPos.h"
#include "level/TimerBarPos.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

using game::CameraPos;

// The scene owns the nodes and components; the raw pointers are valid only as long as this object
// lives.
struct Fitted {
    engine::Scene scene;
    engine::Camera* cam = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Node* bar = nullptr;
    engine::Node* background = nullptr;

    Fitted(glm::ivec2 screen, float pitch = 60.f) {
        // The screen is set before anything awakens, so the first fit already sees this size.
        engine::App::SetScreen(screen);
        engine::Node& camNode = scene.CreateNode("camera");
        // Starts away from the fitted x and z, so a fit that did nothing would be noticed. Only
        // the height of 20 is meant to survive.
        camNode.SetPosition({3.f, 20.f, -40.f});
        camNode.SetEulerAngles({pitch, 0.f, 0.f});
        cam = &camNode.AddComponent<engine::Camera>();
        cam->orthographicSize = CameraPos::kBaseSize;
        canvas = &scene.CreateNode("canvas").AddComponent<engine::Canvas>();
        CameraPos& fit = camNode.AddComponent<CameraPos>();
        fit.moveX = 0.5f;
        fit.moveZ = 2.f;
        fit.cam = cam;
        fit.cs = canvas;
        bar = &scene.CreateNode("bar");
        bar->SetPosition({0.f, 1.f, 7.f});
        game::TimerBarPos& place = bar->AddComponent<game::TimerBarPos>();
        place.moveIn = 0.6f;
        place.cam = cam;
        background = &camNode.AddChild("background");
        background->AddComponent<game::BgScale>().cam = cam;
        scene.Awaken();
        // One frame is run, so that work done per frame has also happened before a test reads the
        // results.
        engine::HeadlessDriver(scene).Step();
    }
    // The screen size is global, so it is put back for the tests that follow.
    ~Fitted() { engine::App::SetScreen({540, 960}); }
};

TEST(ScreenFitting, CameraAndCanvasFollowTheScreenRatio) {
    struct Case {
        glm::ivec2 screen;
        float size;
        float match;
    };
    // The taller cases match 8.9 + 3.3 * (height / width - 16/9): for 2.0 that is 8.9 + 3.3 *
    // 0.2222 = 9.633. A ratio of 1.8 would give 8.973, but the tolerance holds it at 8.9, and a
    // squarer screen does not shrink the view.
    const Case cases[] = {
        {{1080, 1920}, 8.9f, 0.f},     // 16:9 as the scene is made
        {{1080, 2160}, 9.633f, 0.f},   // 18:9 widens the view
        {{1080, 2400}, 10.367f, 0.f},  // 20:9
        {{1536, 2048}, 8.9f, 1.f},     // a 4:3 tablet: widgets follow the height
        {{1000, 1800}, 8.9f, 0.f},     // 1.8 lies within the tolerance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        Fitted f(c.screen);
        EXPECT_NEAR(f.cam->orthographicSize, c.size, 1e-3f);
        EXPECT_EQ(f.canvas->matchWidthOrHeight, c.match);
    }
}

TEST(ScreenFitting, LineOfSightMeetsTheGroundAtTheChosenPointWhateverThePitch) {
    for (float pitch : {60.f, 90.f}) {
        Fitted f({1080, 1920}, pitch);
        const glm::vec3 p = f.cam->node()->position();
        EXPECT_FLOAT_EQ(p.x, -0.5f);
        EXPECT_FLOAT_EQ(p.y, 20.f);
        const glm::vec3 forward = f.cam->node()->rotation() * glm::vec3(0.f, 0.f, 1.f);
        // Solves p.y + t * forward.y = 0. At a pitch of 60 degrees t is 20 / 0.866 = 23.09, which
        // moves 11.55 along z, so the camera has to stand near z = -9.55 to hit 2. At 90 degrees
        // it stands right above the point.
        const float t = -p.y / forward.y;  // where the sight line reaches y = 0
        EXPECT_NEAR(p.z + t * forward.z, 2.f, 1e-3f) << pitch;
    }
}

TEST(ScreenFitting, TimerBarKeepsItsDistanceFromTheLeftEdgeAndTheBackgroundFillsTheView) {
    Fitted f({1080, 2160});
    // Half the view height times the aspect 1080 / 2160: 9.633 * 0.5 = 4.817, which puts the bar
    // at x = -4.217.
    const float halfWidth = f.cam->orthographicSize * 0.5f;
    EXPECT_NEAR(f.bar->position().x, 0.6f - halfWidth, 1e-4f);
    EXPECT_FLOAT_EQ(f.bar->position().z, 7.f);
    EXPECT_NEAR(f.background->localScale().x, 2.f * halfWidth, 1e-4f);
    EXPECT_NEAR(f.background->localScale().y, 2.f * f.cam->orthographicSize, 1e-4f);

    // A window made taller later is fitted again.
    engine::App::SetScreen({1080, 2400});
    engine::HeadlessDriver(f.scene).Step(2);
    EXPECT_NEAR(f.cam->orthographicSize, 10.367f, 1e-3f);
    // 0.45 is 1080 / 2400. The bar has to use the camera's new size: 0.6 - 10.367 * 0.45 = -4.065.
    EXPECT_NEAR(f.bar->position().x, 0.6f - f.cam->orthographicSize * 0.45f, 1e-4f);
}

}  // namespace
