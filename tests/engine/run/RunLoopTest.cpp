// The shared frame skeleton: its order, life-cycle events, quitting and teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/run/RunLoop.h"
#include "engine/services/App.h"
#include "engine/store/MemoryPrefs.h"

namespace {

using Log = std::vector<std::string>;

// Logs through a borrowed pointer that starts out null, so `log` must be set before the scene's
// first update; the `init` callback in `Desc` does this as soon as it adds the component.
struct Updating : engine::Component {
    Log* log = nullptr;
    void Update() override { log->push_back("update"); }
};

// Posts what it is told to during its input phase, and records its calls.
struct ScriptedBackend : engine::RunBackend {
    Log* log = nullptr;
    // Emptied by the poll that posts it, so a list set once reaches the loop in a single frame.
    std::vector<engine::RunEvent> toPost;
    // Stays set after use: each later poll asks to quit again until the test resets it.
    bool quitOnPoll = false;
    bool closed = false;
    // One entry per `Present` call, so its length also tells how many frames reached the screen.
    std::vector<bool> lastFlags;

    // Events and the quit are raised inside the poll, so the same frame has to deal with them
    // before its input phase.
    void PollEvents(engine::PointerRouter&) override {
        log->push_back("poll");
        for (const engine::RunEvent& e : toPost) engine::RunLoop::Post(e);
        toPost.clear();
        if (quitOnPoll) engine::App::Quit();
    }
    // A fixed step keeps the tests independent of the real clock.
    double FrameSeconds() override { return 1.0 / 60.0; }
    void Present(engine::Scene&, bool last) override {
        log->push_back("present");
        lastFlags.push_back(last);
    }
    bool closeRequested() const override { return closed; }
};

// Passes reads and writes on to an in-memory store and counts flushes, which is how a test sees
// that progress was saved.
struct CountingPrefs : engine::PrefsStore {
    engine::MemoryPrefs entries;
    int flushes = 0;
    bool HasKey(std::string_view key) const override { return entries.HasKey(key); }
    int GetInt(std::string_view key, int fallback) const override {
        return entries.GetInt(key, fallback);
    }
    void SetInt(std::string_view key, int value) override { entries.SetInt(key, value); }
    void Flush() override { ++flushes; }
};

// Loops are locals of the test bodies, so they are destroyed before the log, backend and prefs
// their callbacks write to.
struct RunLoopTest : ::testing::Test {
    Log log;
    ScriptedBackend backend;
    CountingPrefs prefs;
    std::vector<engine::RunEvent> events;
    // The handler withdraws a quit when this is set, as a page that cannot close does.
    bool withdrawQuit = false;

    // The installed store and the quit request are global, so a quit left standing by an earlier
    // test would end this one's first frame.
    RunLoopTest() {
        backend.log = &log;
        engine::PrefsStore::Install(&prefs);
        engine::App::ClearQuit();
    }
    // Runs before the members are destroyed, so the global store pointer is withdrawn while
    // `prefs` still exists.
    ~RunLoopTest() override {
        engine::App::ClearQuit();
        engine::PrefsStore::Install(nullptr);
    }

    // Builds a fresh description whose callbacks log their own names. Tests replace single
    // callbacks before handing it to a loop; a replacement that doesn't log leaves its name out of
    // the expected order.
    engine::RunDesc Desc() {
        engine::RunDesc desc;
        desc.init = [this](engine::Scene& scene) {
            log.push_back("init");
            scene.CreateNode("ticker").AddComponent<Updating>().log = &log;
            scene.AddFrameHook([this](double) { log.push_back("hook"); });
        };
        desc.input = [this](engine::Scene&) {
            log.push_back("input");
            return true;
        };
        desc.frame = [this](engine::Scene&) {
            log.push_back("frame");
            return true;
        };
        desc.presented = [this](engine::Scene&) { log.push_back("presented"); };
        // Recorded before any withdrawal, so a withdrawn quit still shows up in `events`.
        desc.event = [this](const engine::RunEvent& e) {
            events.push_back(e);
            log.push_back("event");
            if (withdrawQuit && e.kind == engine::LifeEvent::QuitRequested) {
                engine::App::ClearQuit();
            }
        };
        desc.cleanup = [this](engine::Scene& scene) {
            // Looking up the node made in `init` shows that the scene still has its contents at
            // cleanup; the entry is a plain "cleanup" otherwise.
            log.push_back(scene.root().FindChild("ticker") ? "cleanup with scene" : "cleanup");
        };
        return desc;
    }
};

TEST_F(RunLoopTest, AFrameRunsInputSceneHooksThenPresentsInThatOrder) {
    engine::RunLoop loop(backend, Desc());
    loop.Start();
    EXPECT_TRUE(loop.RunOneFrame());
    EXPECT_TRUE(loop.RunOneFrame());
    // "init" appears once, then the same seven entries for each of the two frames.
    EXPECT_EQ(log, (Log{"init", "poll", "input", "update", "hook", "frame", "present", "presented",
                        "poll", "input", "update", "hook", "frame", "present", "presented"}));
    EXPECT_EQ(loop.frames(), 2u);
    EXPECT_EQ(backend.lastFlags, (std::vector<bool>{false, false}));
}

TEST_F(RunLoopTest, LifeCycleEventsPostedByTheBackendReachTheAppBeforeTheFrame) {
    engine::RunLoop loop(backend, Desc());
    loop.Start();
    backend.toPost = {{engine::LifeEvent::Resized, {720, 1280}},
                      {engine::LifeEvent::Iconified, {}}};
    loop.RunOneFrame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, engine::LifeEvent::Resized);
    EXPECT_EQ(events[0].framebufferSize, glm::ivec2(720, 1280));
    EXPECT_EQ(events[1].kind, engine::LifeEvent::Iconified);
    EXPECT_EQ(log, (Log{"init", "poll", "event", "event", "input", "update", "hook", "frame",
                        "present", "presented"}));
    // Delivered once: the next frame has none.
    loop.RunOneFrame();
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(RunLoopTest, ALifeCycleEventIsDeliveredOnceHoweverManyFramesFollow) {
    engine::RunLoop loop(backend, Desc());
    loop.Start();
    backend.toPost = {{engine::LifeEvent::Hidden, {}}};
    loop.RunOneFrame();
    ASSERT_EQ(events.size(), 1u);
    // The queues trade places each frame: an event kept in one would come back two frames on.
    for (int frame = 2; frame <= 5; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Hidden arrives in frame 1 and Visible in frame 3, so the count is 1 after frame 2 and 2
        // from then on. A Hidden that came back two frames later would make it 3 in frame 3.
        if (frame == 3) backend.toPost = {{engine::LifeEvent::Visible, {}}};
        loop.RunOneFrame();
        EXPECT_EQ(events.size(), frame < 3 ? 1u : 2u);
    }
    EXPECT_EQ(events.back().kind, engine::LifeEvent::Visible);
}

TEST_F(RunLoopTest, AQuitStandingBeforeTheFrameEndsTheRunWithoutRunningIt) {
    engine::RunLoop loop(backend, Desc());
    loop.Start();
    backend.quitOnPoll = true;
    EXPECT_FALSE(loop.RunOneFrame());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, engine::LifeEvent::QuitRequested);
    // Nothing follows the event: no input, no update and no present.
    EXPECT_EQ(log, (Log{"init", "poll", "event"}));
    EXPECT_EQ(loop.frames(), 0u);
}

TEST_F(RunLoopTest, AClosedWindowEndsTheRunEvenWhenTheAppWithdrawsTheQuit) {
    withdrawQuit = true;
    engine::RunLoop loop(backend, Desc());
    loop.Start();
    // Unlike the quit request, this flag is out of reach of `ClearQuit`, so the handler's
    // withdrawal can't keep the run alive.
    backend.closed = true;
    EXPECT_FALSE(loop.RunOneFrame());
    EXPECT_EQ(loop.frames(), 0u);
}

TEST_F(RunLoopTest, AQuitTheAppWithdrawsKeepsTheRunGoing) {
    withdrawQuit = true;
    engine::RunLoop loop(backend, Desc());
    loop.Start();
    backend.quitOnPoll = true;
    EXPECT_TRUE(loop.RunOneFrame());
    EXPECT_FALSE(engine::App::quitRequested());
    EXPECT_EQ(loop.frames(), 1u);
    // The withdrawn quit leaves no trace on the frame, which is presented as an ordinary one and
    // not as the last.
    EXPECT_EQ(backend.lastFlags, (std::vector<bool>{false}));
}

TEST_F(RunLoopTest, AQuitDuringTheFrameOrTheAppsNoMakesItTheLastFramePresented) {
    struct Case {
        const char* what;
        bool quitInFrame;
        bool frameSaysMore;
    };
    for (const Case c : {Case{"quit asked in the frame", true, true},
                         Case{"the app's frame says no more", false, false}}) {
        SCOPED_TRACE(c.what);
        log.clear();
        // The first case leaves its quit standing. Without this the second case would stop before
        // its frame, and `lastFlags` would be empty instead of holding one true.
        engine::App::ClearQuit();
        engine::RunDesc desc = Desc();
        desc.frame = [c](engine::Scene&) {
            if (c.quitInFrame) engine::App::Quit();
            return c.frameSaysMore;
        };
        backend.lastFlags.clear();
        engine::RunLoop loop(backend, std::move(desc));
        loop.Start();
        EXPECT_FALSE(loop.RunOneFrame());
        EXPECT_EQ(backend.lastFlags, (std::vector<bool>{true}));
    }
}

TEST_F(RunLoopTest, TheAppsInputCanEndTheRunBeforeTheScenesFrame) {
    engine::RunDesc desc = Desc();
    desc.input = [](engine::Scene&) { return false; };
    engine::RunLoop loop(backend, std::move(desc));
    loop.Start();
    EXPECT_FALSE(loop.RunOneFrame());
    // The replaced input logs nothing, and the run ends there without presenting.
    EXPECT_EQ(log, (Log{"init", "poll"}));
}

TEST_F(RunLoopTest, FinishCleansUpWithTheSceneStillThereSavesProgressAndRunsOnce) {
    {
        engine::RunLoop loop(backend, Desc());
        loop.Start();
        loop.RunOneFrame();
        loop.Finish();
        // After `Finish` the loop has no scene, and asking for another frame returns false instead
        // of running one.
        EXPECT_EQ(loop.scene(), nullptr);
        EXPECT_FALSE(loop.RunOneFrame());
        EXPECT_EQ(prefs.flushes, 1);
    }  // the destructor finishes again: nothing more happens
    EXPECT_EQ(prefs.flushes, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "cleanup with scene"), 1);
}

TEST_F(RunLoopTest, EventsPostedWhileNoLoopRunsAreDropped) {
    // Posted before the loop is constructed; it must not wait in a queue and reach the next loop's
    // first frame.
    engine::RunLoop::Post({engine::LifeEvent::Hidden, {}});
    engine::RunLoop loop(backend, Desc());
    loop.Start();
    loop.RunOneFrame();
    EXPECT_TRUE(events.empty());
}

}  // namespace
