// The headless run's stuck watchdog: a game that stops answering the built-in player ends
// the run as a failure a minute later instead of running to the frame limit.
#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "engine/tasks/Time.h"
#include "flow/MainState.h"
#include "tests/GameWorld.h"

namespace {

TEST(HeadlessRunTest, AutoplayOnAGameThatNoLongerAnswersIsStoppedAsStuckAfterAMinute) {
    game::test::GameWorld world;
    game::CommandLine::Options options;
    options.headless = true;
    options.autoplay = true;
    options.startLevel = 1;
    options.seed = 2;
    game::HeadlessRun run(options);
    while (game::MainState::state != game::MainState::State::Ingame && run.RunOneFrame()) {
    }
    // Time stands still while the board comes in: the input gate never opens.
    engine::Time::SetTimeScale(0.f);
    const double frozenAt = engine::Time::realtimeSinceStartup();
    while (run.RunOneFrame()) {
    }
    const double ranFor = engine::Time::realtimeSinceStartup() - frozenAt;
    EXPECT_EQ(run.Finish(), 1);
    EXPECT_GE(ranFor, 60.0);
    EXPECT_LT(ranFor, 61.0);
    EXPECT_EQ(run.figures().levelsWon + run.figures().levelsLost, 0);
}

}  // namespace
