// Frame task semantics: first step at once, the four waits, stopping, ordering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/tasks/Time.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

using engine::EndOfFrame;
using engine::NextFrame;
using engine::RealSeconds;
using engine::Seconds;
using engine::Task;
using engine::TaskHandle;
using engine::Time;

// Runs coroutines on a component of a headless scene and compares what they log with the frame
// each entry fell on. A test starts tasks through Probe and the driver steps whole frames; Note
// adds the frame count to its text, so "b@2" means b was logged in frame 2. The order of entries
// shows the order inside one frame, which is how updates, ordinary waits and end-of-frame waits
// are told apart. The expected numbers need the count to start at 0 for each test.
struct Probe : engine::Component {
    std::vector<std::string> log;
    void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(Time::frameCount())); }
};

// Members are built in the order written, so scene must stay first: the driver, node and probe all
// depend on it. Awaken runs in the constructor body, once the probe exists; tests that add
// components they rely on later call it again.
struct FrameTaskTest : ::testing::Test {
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    engine::Node& node = scene.CreateNode("probe");
    Probe& probe = node.AddComponent<Probe>();
    FrameTaskTest() { scene.Awaken(); }
};

// The first entry comes before any wait and each later one after a NextFrame, so the task spans
// three frames and is over once c is logged.
Task Steps(Probe& p) {
    p.Note("a");
    co_await NextFrame();
    p.Note("b");
    co_await NextFrame();
    p.Note("c");
}

TEST_F(FrameTaskTest, FirstStepRunsBeforeStartReturnsAndEachWaitLastsAFrame) {
    driver.Step();  // frame 1
    const TaskHandle h = probe.StartTask(Steps(probe));
    EXPECT_EQ(probe.log, (std::vector<std::string>{"a@1"}));
    EXPECT_TRUE(probe.IsTaskRunning(h));
    // Covers frames 2 to 4: b and c take the first two, and the third shows that a finished task
    // logs nothing more.
    driver.Step(3);
    EXPECT_EQ(probe.log, (std::vector<std::string>{"a@1", "b@2", "c@3"}));
    EXPECT_FALSE(probe.IsTaskRunning(h));
}

Task WaitScaled(Probe& p, double s) {
    co_await Seconds(s);
    p.Note("scaled");
}
Task WaitReal(Probe& p, double s) {
    co_await RealSeconds(s);
    p.Note("real");
}

TEST_F(FrameTaskTest, ScaledWaitsStandStillAtTimeScaleZeroWhileUnscaledWaitsRun) {
    Time::SetTimeScale(0.f);
    probe.StartTask(WaitScaled(probe, 0.5));
    probe.StartTask(WaitReal(probe, 0.5));
    // At 60 frames per second the 0.5 s real wait ends on frame 30, and the other 30 steps show
    // that the scaled one has not moved.
    driver.Step(60);
    EXPECT_EQ(probe.log, (std::vector<std::string>{"real@30"}));
    Time::SetTimeScale(1.f);
    // None of the scaled 0.5 s was used up while the scale was 0, so the wait needs its full 30
    // frames from here: 60 + 30 = 90.
    driver.Step(30);
    EXPECT_EQ(probe.log, (std::vector<std::string>{"real@30", "scaled@90"}));
}

TEST_F(FrameTaskTest, SecondsWaitEndsOnTheFrameThatReachesItsTime) {
    // 0.2 s at 60 frames per second is exactly twelve frames.
    probe.StartTask(WaitScaled(probe, 0.2));
    // Twelve frame times added up with a rounding error could fall just short of 0.2 and push the
    // entry to frame 13, which the exact log would show.
    driver.Step(12);
    EXPECT_EQ(probe.log, (std::vector<std::string>{"scaled@12"}));
}

TEST_F(FrameTaskTest, WaitShorterThanAFrameStillLastsUntilTheNextFrame) {
    probe.StartTask(WaitScaled(probe, 0.0001));
    // Even a wait far below one frame (about 0.0167 s) must suspend the task instead of letting it
    // run on inside StartTask.
    EXPECT_TRUE(probe.log.empty());
    driver.Step();
    EXPECT_EQ(probe.log, (std::vector<std::string>{"scaled@1"}));
}

// Logs at once and then once a frame without ever returning, so it goes only when something stops
// it. The frame keeps just the tag pointer, so the text must outlive the task, as a literal does.
Task Forever(Probe& p, const char* tag) {
    for (;;) {
        p.Note(tag);
        co_await NextFrame();
    }
}

TEST_F(FrameTaskTest, StoppingByHandleEndsOnlyThatTaskAndAStaleHandleIsHarmless) {
    const TaskHandle a = probe.StartTask(Forever(probe, "a"));
    probe.StartTask(Forever(probe, "b"));
    probe.StopTask(a);
    // Drops the entries both tasks wrote in their first step, leaving only what runs after the
    // stop.
    probe.log.clear();
    driver.Step();
    EXPECT_EQ(probe.log, (std::vector<std::string>{"b@1"}));
    probe.StopTask(a);                                          // already stopped: nothing happens
    const TaskHandle c = probe.StartTask(Forever(probe, "c"));  // may reuse a's slot
    // The old handle must not match the new task, even if c now sits in the slot a had.
    probe.StopTask(a);
    EXPECT_TRUE(probe.IsTaskRunning(c));
}

TEST_F(FrameTaskTest, DeactivatingTheNodeOrAnAncestorStopsItsTasks) {
    engine::Node& childNode = node.AddChild("child");
    Probe& child = childNode.AddComponent<Probe>();
    scene.Awaken();
    probe.StartTask(Forever(probe, "parent"));
    child.StartTask(Forever(child, "child"));
    node.SetActive(false);
    // Switching the node back on must not revive the tasks: they ended at the deactivation, though
    // no frame passed in between.
    node.SetActive(true);
    probe.log.clear();
    child.log.clear();
    driver.Step(2);
    EXPECT_TRUE(probe.log.empty());
    EXPECT_TRUE(child.log.empty());
    EXPECT_EQ(scene.scheduler().LiveCount(), 0u);
}

TEST_F(FrameTaskTest, TaskOnAnInactiveNodeNeverRuns) {
    node.SetActive(false);
    // The refused start gives a handle that tests false, and even the first step, which otherwise
    // runs inside StartTask, is skipped.
    const TaskHandle h = probe.StartTask(Steps(probe));
    EXPECT_FALSE(h);
    EXPECT_TRUE(probe.log.empty());
}

TEST_F(FrameTaskTest, StopAllTasksEndsEveryTaskOfTheComponentOnly) {
    engine::Node& other = scene.CreateNode("other");
    Probe& otherProbe = other.AddComponent<Probe>();
    scene.Awaken();
    probe.StartTask(Forever(probe, "a"));
    probe.StartTask(Forever(probe, "b"));
    otherProbe.StartTask(Forever(otherProbe, "x"));
    probe.StopAllTasks();
    driver.Step();
    // Only the entries from the two starts in frame 0 are there; the step added none.
    EXPECT_EQ(probe.log, (std::vector<std::string>{"a@0", "b@0"}));
    EXPECT_EQ(otherProbe.log.back(), "x@1");
}

Task Tagged(Probe& p, bool endOfFrame, const char* tag) {
    if (endOfFrame) {
        co_await EndOfFrame();
    } else {
        co_await NextFrame();
    }
    p.Note(tag);
}

TEST_F(FrameTaskTest, EndOfFrameWaitsResumeAfterEveryOtherTaskOfTheNextFrame) {
    // Started first on purpose: if start order decided, "eof" would be logged before "next".
    probe.StartTask(Tagged(probe, true, "eof"));
    probe.StartTask(Tagged(probe, false, "next"));
    EXPECT_TRUE(probe.log.empty());
    driver.Step();
    EXPECT_EQ(probe.log, (std::vector<std::string>{"next@1", "eof@1"}));
}

// Update uses the pointer unchecked, so probe must be set before the first frame is stepped.
struct Updater : engine::Component {
    Probe* probe = nullptr;
    void Update() override { probe->Note("update"); }
};

TEST_F(FrameTaskTest, UpdatesRunBeforeTasksInAFrame) {
    node.AddComponent<Updater>().probe = &probe;
    scene.Awaken();
    probe.StartTask(Tagged(probe, false, "task"));
    driver.Step();
    EXPECT_EQ(probe.log, (std::vector<std::string>{"update@1", "task@1"}));
}

Task StopSelfThenWait(Probe& p, engine::Node& n) {
    p.Note("before");
    n.SetActive(false);  // stops this very task
    // Stopping a running task must leave its frame alive until it suspends, since this line still
    // reads p from it.
    p.Note("same step");
    co_await NextFrame();
    p.Note("never");
}

TEST_F(FrameTaskTest, TaskThatDeactivatesItsOwnNodeEndsAtItsNextWait) {
    probe.StartTask(StopSelfThenWait(probe, node));
    // With the node active again, a missing "never" can only come from the earlier stop, not from
    // the node being off.
    node.SetActive(true);
    driver.Step(2);
    EXPECT_EQ(probe.log, (std::vector<std::string>{"before@0", "same step@0"}));
    EXPECT_EQ(scene.scheduler().LiveCount(), 0u);
}

Task Child(Probe& p) {
    p.Note("child 1");
    co_await NextFrame();
    p.Note("child 2");
}
// Child runs up to its first wait inside the co_await, so both first entries fall in one frame.
// When the child ends, the parent goes on in that same frame: "child 2" and "parent 2" both come
// in frame 1.
Task Parent(Probe& p) {
    p.Note("parent 1");
    co_await Child(p);
    p.Note("parent 2");
    co_await NextFrame();
    p.Note("parent 3");
}

TEST_F(FrameTaskTest, AwaitedTaskRunsInsideItsParentAndStopsWithIt) {
    const TaskHandle h = probe.StartTask(Parent(probe));
    EXPECT_EQ(probe.log, (std::vector<std::string>{"parent 1@0", "child 1@0"}));
    driver.Step();
    EXPECT_EQ(probe.log.back(), "parent 2@1");
    // The parent is now in its own NextFrame wait, so this stop keeps "parent 3" from being
    // logged.
    probe.StopTask(h);
    driver.Step(2);
    EXPECT_EQ(probe.log.back(), "parent 2@1");

    probe.log.clear();
    const TaskHandle h2 = probe.StartTask(Parent(probe));
    // The handle names only the parent, yet the suspended child must go with it; the live count of
    // 0 at the end checks that neither stays behind.
    probe.StopTask(h2);  // stopped while the child waits
    driver.Step(3);
    EXPECT_EQ(probe.log, (std::vector<std::string>{"parent 1@3", "child 1@3"}));
    EXPECT_EQ(scene.scheduler().LiveCount(), 0u);
}

Task Starter(Probe& p) {
    co_await NextFrame();
    p.Note("starter");
    // Runs in the task phase of frame 1, and the new task reaches its wait at once. If the
    // scheduler picked it up in the same pass, it would log at frame 1 instead of 2.
    p.StartTask(Tagged(p, false, "started inside"));
}

TEST_F(FrameTaskTest, TaskStartedDuringTheTaskPhaseWaitsForTheNextFrameToo) {
    probe.StartTask(Starter(probe));
    driver.Step();
    EXPECT_EQ(probe.log, (std::vector<std::string>{"starter@1"}));
    driver.Step();
    EXPECT_EQ(probe.log, (std::vector<std::string>{"starter@1", "started inside@2"}));
}

}  // namespace
