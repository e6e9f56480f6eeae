// The two roots register when created, before any scene-start step, and leave with their scene.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/tasks/Time.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "platform/headless/HeadlessDriver.h"
#include "scene/GameScene.h"

namespace {

using game::MainCanvas;
using game::MainObjControl;

// Checks on a bare scene that both roots can be found from a component's Start and are gone once
// the scene is destroyed. The watcher notes in Start whether both lookups succeeded, and the test
// reads that flag after one driver step. A second test covers the static screen state, which
// belongs to no scene and is therefore restored by hand before and after its checks.
struct SeesRootsAtStart : engine::Component {
    bool sawBoth = false;
    void Start() override { sawBoth = MainObjControl::Instant() && MainCanvas::Main(); }
};

TEST(SceneRoots, RegisterBeforeAnySceneStartStepAndClearWithTheirScene) {
    {
        engine::Scene scene;
        // Created first so its Start runs first: it must already find both roots.
        auto& watcher = scene.CreateNode("watcher").AddComponent<SeesRootsAtStart>();
        // Stops the clock first, so the scale of 1 read below must have been set while the scene
        // was built or awakened.
        engine::Time::SetTimeScale(0.f);
        game::GameScene::Build(scene);
        scene.Awaken();
        ASSERT_NE(MainObjControl::Instant(), nullptr);
        ASSERT_NE(MainCanvas::Main(), nullptr);
        EXPECT_EQ(MainObjControl::Instant()->node()->name(), "Board");
        EXPECT_EQ(MainCanvas::Main()->node()->name(), "Canvas");
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_EQ(engine::Time::targetFrameRate(), 60);
        engine::HeadlessDriver(scene).Step();
        EXPECT_TRUE(watcher.sawBoth);
        EXPECT_EQ(game::MainState::state, game::MainState::State::Home);
    }
    EXPECT_EQ(MainObjControl::Instant(), nullptr);
    EXPECT_EQ(MainCanvas::Main(), nullptr);
}

TEST(MainState, StartsAtHomeWithTheGateClosedAndReturnsWhatWasLastWritten) {
    game::MainState::Restore();
    EXPECT_EQ(game::MainState::GetState(), game::MainState::State::Home);
    EXPECT_FALSE(game::MainState::allowButton);
    game::MainState::SetState(game::MainState::State::Select);
    EXPECT_EQ(game::MainState::GetState(), game::MainState::State::Select);
    // Writes the field directly, past SetState, to show that GetState reads the same variable.
    game::MainState::state = game::MainState::State::Ingame;
    EXPECT_EQ(game::MainState::GetState(), game::MainState::State::Ingame);
    game::MainState::Restore();
}

}  // namespace
