// The game's own scene in a real window through Mesa: a level is drawn where picking puts
// it, and a tap at a tile's projected position, through the pointer path the window uses,
// selects that tile.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/DirectStart.h"
#include "board/TypeAction.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Picking.h"
#include "engine/scene/Scene.h"
#include "engine/services/App.h"
#include "engine/services/Random.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/PointerRouter.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "level/CuberCreater.h"
#include "presentation/Boxlet.h"
#include "scene/GameScene.h"
#include "tests/GameWorld.h"
#include "tests/render/RenderWindow.h"

namespace rendertest {
namespace {

using game::MainObjControl;
using game::MainState;

TEST(GameWindow, ATapAtATilesProjectedPositionSelectsItAndTheBoardIsDrawnThere) {
    RenderWindow* win = RenderWindow::Open({540, 960});
    if (!win) GTEST_SKIP() << "no display to open a window on";
    const glm::ivec2 screen = win->window->framebufferSize();
    game::test::GameWorld world{7};
    engine::App::SetScreen(screen);
    {
        engine::Scene scene;
        game::GameScene::Build(scene);
        scene.Awaken();
        scene.RunFrame(1.0 / 60.0);
        game::DirectStart::Level(1);
        for (int i = 0; i < 600 && !MainState::allowButton; ++i) scene.RunFrame(1.0 / 60.0);
        scene.RunFrame(1.0);  // every entry tween has landed
        ASSERT_TRUE(MainState::allowButton);

        win->renderer->Render(scene, screen);
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        ASSERT_TRUE(win->renderer->ReadPixels(rgb, w, h));
        win->window->SwapBuffers();

        engine::Camera& camera = *engine::Picking::FirstCamera(scene.root());
        game::Boxlet& tile = *MainObjControl::Instant()->cubeCreater->listScipt(3, 5);
        const engine::BoxCollider& box = *tile.node()->GetComponent<engine::BoxCollider>();
        const std::optional<glm::vec2> px =
            engine::Picking::TapPoint(scene.root(), camera, box, screen);
        ASSERT_TRUE(px.has_value());
        // The board is drawn there: the pixel is the tile's light face, not the background.
        const uint8_t* p = &rgb[static_cast<std::size_t>(
            (static_cast<int>(px->y) * w + static_cast<int>(px->x)) * 3)];
        const glm::vec4 bg = camera.clearColor * 255.f;
        EXPECT_GT(std::abs(p[0] - bg.x) + std::abs(p[1] - bg.y) + std::abs(p[2] - bg.z), 12.f);

        engine::PointerRouter router(scene);
        router.Press(*px);
        router.Release(*px);
        scene.RunFrame(1.0 / 60.0);
        EXPECT_EQ(tile.State, game::Boxlet::state::selecting);
        const auto& picked = MainObjControl::Instant()->typeAction->pos1;
        ASSERT_TRUE(picked.has_value());
        EXPECT_EQ(*picked, game::Vec2(3, 5));
    }
}

}  // namespace
}  // namespace rendertest
