// The window tests' hold on a level's clock: a traced run's SIGUSR1 holds the level timer
// from the next frame on, SIGUSR2 lets it run again.
#include "app/TestClockHold.h"

#include <gtest/gtest.h>

#include <csignal>

#include "board/bar.h"
#include "engine/scene/Scene.h"
#include "flow/MainObjControl.h"
#include "tests/GameWorld.h"

namespace game {
namespace {

TEST(TestClockHold, TheFirstUserSignalHoldsTheLevelTimerAtTheNextFrameAndTheSecondLetsItGo) {
    test::GameWorld world;
    engine::Scene scene;
    engine::Node& board = scene.CreateNode("board");
    MainObjControl& root = board.AddComponent<MainObjControl>();
    bar& timer = board.AddComponent<bar>();
    root.barScript = &timer;
    scene.Awaken();

    struct sigaction hold {
    }, release{};
    ASSERT_EQ(::sigaction(SIGUSR1, nullptr, &hold), 0);
    ASSERT_EQ(::sigaction(SIGUSR2, nullptr, &release), 0);
    TestClockHold::Listen();
    ASSERT_EQ(std::raise(SIGUSR1), 0);
    EXPECT_FALSE(timer.held);  // the frame takes it, not the handler
    TestClockHold::Apply();
    EXPECT_TRUE(timer.held);
    TestClockHold::Apply();
    EXPECT_TRUE(timer.held);  // held until told otherwise
    ASSERT_EQ(std::raise(SIGUSR2), 0);
    TestClockHold::Apply();
    EXPECT_FALSE(timer.held);
    ::sigaction(SIGUSR1, &hold, nullptr);
    ::sigaction(SIGUSR2, &release, nullptr);
}

}  // namespace
}  // namespace game
