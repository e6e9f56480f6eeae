// Button press feedback: the order of zoom, action and click sound, the locks, scaled
// against unscaled time, and what deactivation leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Input.h"
#include "engine/scene/Scene.h"
#include "engine/services/App.h"
#include "engine/tasks/Time.h"
#include "flow/MainAudio.h"
#include "platform/headless/HeadlessDriver.h"
#include "tests/GameWorld.h"
#include "widgets/Button.h"
#include "widgets/OnClickButton.h"
#include "widgets/OnClickCanvasButton.h"

namespace {

using engine::PointerPhase;
using engine::Time;
using game::OnClickCanvasButton;

engine::AudioClip ClickClip() {
    engine::AudioClip c;
    c.name = "click";
    c.samples.assign(static_cast<std::size_t>(0.05 * c.sampleRate), 0);
    return c;
}

// A 3D button whose action notes when it ran and what the button looked like then.
struct CountingButton : game::OnClickButton {
    int clicks = 0;
    uint64_t clickFrame = 0;
    glm::vec3 scaleAtClick{0.f};
    bool runningAtClick = true;
    void ClickedButton() override {
        ++clicks;
        runningAtClick = running;
        clickFrame = Time::frameCount();
        scaleAtClick = node()->localScale();
    }
};

struct ButtonFeedbackTest : ::testing::Test {
    game::test::GameWorld world;  // first: outlives the scene
    engine::RecordingAudio& dev = world.audio;
    engine::AudioClip click = ClickClip();
    std::optional<engine::Scene> scene;
    std::optional<engine::HeadlessDriver> driver;

    void SetUp() override {
        scene.emplace();
        auto& audio = scene->CreateNode("audio").AddComponent<game::MainAudio>();
        audio.listInputAudio = {{game::TypeAudio::SoundClick, &click}};
    }
    void TearDown() override {
        driver.reset();
        scene.reset();
    }
    // Awakens what was built and runs one frame, so every Start has run.
    void Begin(double step = engine::HeadlessDriver::kStep) {
        scene->Awaken();
        driver.emplace(*scene, step);
        driver->Step();
    }
    void Step(int frames = 1) { driver->Step(frames); }
    // Pointer signals delivered together in the input phase of one frame.
    void Signal(engine::Node& n, std::initializer_list<PointerPhase> phases) {
        for (PointerPhase p : phases) engine::Input::QueuePointer(p, &n);
        Step();
    }
    std::size_t Clicks() const { return dev.plays().size(); }
};

// --- widget buttons (1/60 s frames)

struct ButtonFeedbackCanvasTest : ButtonFeedbackTest {
    engine::Node* node = nullptr;
    OnClickCanvasButton* button = nullptr;
    std::vector<std::string> calls;
    uint64_t firstCallFrame = 0;
    std::size_t soundsAtFirstCall = 99;
    float scaleAtFirstCall = 0.f;

    void SetUp() override {
        ButtonFeedbackTest::SetUp();
        node = &scene->CreateNode("play");
        button = &node->AddComponent<OnClickCanvasButton>();
        button->onClick = {[this] {
                               calls.push_back("first");
                               firstCallFrame = Time::frameCount();
                               soundsAtFirstCall = Clicks();
                               scaleAtFirstCall = node->localScale().x;
                           },
                           [this] { calls.push_back("second"); }};
        Begin();
    }
    void Tap() { driver->TapWidget(*node); }
};

TEST_F(ButtonFeedbackCanvasTest,
       ATapGrowsThenRunsTheBoundOperationsInOrderThenClicksEvenWhilePaused) {
    for (const float timeScale : {1.f, 0.f}) {
        SCOPED_TRACE(timeScale);
        Time::SetTimeScale(timeScale);
        calls.clear();
        dev.ClearPlays();
        node->SetActive(false);
        node->SetActive(true);

        Tap();
        const uint64_t tapFrame = Time::frameCount();
        EXPECT_TRUE(button->running);
        Step(4);
        EXPECT_TRUE(calls.empty());
        EXPECT_GT(node->localScale().x, 1.1f);
        Step();  // 5 frames = 0.083 s: the 0.08 s grow is over
        EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
        EXPECT_EQ(firstCallFrame, tapFrame + 5);
        EXPECT_GT(scaleAtFirstCall, 1.15f);  // just short of the top
        EXPECT_LT(scaleAtFirstCall, 1.2f);
        EXPECT_EQ(soundsAtFirstCall, 0u);  // the sound follows the operations
        ASSERT_EQ(Clicks(), 1u);
        EXPECT_EQ(dev.plays().back().clip, "click");

        Step(7);  // the 0.1 s shrink
        EXPECT_NEAR(node->localScale().x, 1.f, 0.2f / 6.f + 1e-4f);
        EXPECT_EQ(calls.size(), 2u);
        EXPECT_EQ(Clicks(), 1u);
    }
}

TEST_F(ButtonFeedbackCanvasTest, TapsDuringTheGrowTheShrinkOrTheLockAreIgnored) {
    Tap();
    struct Moment {
        const char* what;
        int framesAfterTap;
    };
    int at = 0;
    for (const Moment m : {Moment{"grow", 2}, Moment{"shrink", 8}, Moment{"lock", 25}}) {
        SCOPED_TRACE(m.what);
        Step(m.framesAfterTap - at - 1);
        ASSERT_TRUE(button->running);
        Tap();
        at = m.framesAfterTap;
    }
    Step(10);
    EXPECT_EQ(calls.size(), 2u);  // the first tap's two operations only
    EXPECT_FALSE(button->running);
    Tap();
    Step(5);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(ButtonFeedbackCanvasTest, ATapWhilePausedLocksTheButtonUntilTimeRunsAgain) {
    Time::SetTimeScale(0.f);
    Tap();
    Step(12);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_NEAR(node->localScale().x, 1.f, 0.035f);
    Step(180);
    EXPECT_TRUE(button->running);
    Tap();
    Step(12);
    EXPECT_EQ(calls.size(), 2u);

    Time::SetTimeScale(1.f);
    Step(17);  // 0.283 s of the 0.3 s lock
    EXPECT_TRUE(button->running);
    Step(2);
    EXPECT_FALSE(button->running);
    Tap();
    Step(5);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(ButtonFeedbackCanvasTest, EnablingResetsTheScaleAndUnlocksEvenIfAClickWasCutShort) {
    Tap();
    Step(2);
    node->SetActive(false);
    Step(20);
    EXPECT_TRUE(calls.empty());  // the grow was cut short, so nothing fired
    node->SetActive(true);
    EXPECT_EQ(node->localScale(), glm::vec3(1.f));
    EXPECT_FALSE(button->running);
    Tap();
    Step(5);
    EXPECT_EQ(calls.size(), 2u);
}

// --- 3D buttons (0.03 s frames: a grow is 4 steps, a shrink 7)

struct ButtonFeedbackColliderTest : ButtonFeedbackTest {
    static constexpr float kRest = 2.f;  // the button's own scale, not 1
    static constexpr float kTop = kRest * 1.2f;
    engine::Node* node = nullptr;
    CountingButton* button = nullptr;

    void SetUp() override {
        ButtonFeedbackTest::SetUp();
        node = &scene->CreateNode("button");
        node->SetLocalScale(glm::vec3(kRest));
        button = &node->AddComponent<CountingButton>();
        Begin(0.03);
    }
    float Scale() const { return node->localScale().x; }
    // Frames until the release animation lets go, noting the scale after each.
    std::vector<float> UntilUnlocked() {
        std::vector<float> scales;
        for (int i = 0; i < 100 && button->running; ++i) {
            Step();
            scales.push_back(Scale());
        }
        return scales;
    }
};

TEST_F(ButtonFeedbackColliderTest, ReleasingActsInThatFrameBeforeAnyZoomThenGrowsAndShrinksBack) {
    EXPECT_EQ(button->fromScale, glm::vec3(kRest));
    EXPECT_FLOAT_EQ(button->toScale.x, kTop);
    EXPECT_FLOAT_EQ(button->distanceScale, kTop - kRest);

    // A finger tap: onto the button, down and up within one frame.
    Signal(*node, {PointerPhase::Enter, PointerPhase::Down, PointerPhase::Up});
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(button->clickFrame, Time::frameCount());
    EXPECT_FLOAT_EQ(button->scaleAtClick.x, kRest);
    EXPECT_FALSE(button->runningAtClick);  // no release animation had started
    EXPECT_TRUE(button->running);
    EXPECT_FALSE(button->onPos);

    const std::vector<float> scales = UntilUnlocked();
    EXPECT_FLOAT_EQ(*std::max_element(scales.begin(), scales.end()), kTop);
    EXPECT_GT(scales.back(), kRest);  // one frame's share short of rest
    EXPECT_LT(scales.back(), kRest + (kTop - kRest) * 0.15f + 1e-4f);
    EXPECT_EQ(button->clicks, 1);
}

TEST_F(ButtonFeedbackColliderTest, SlidingOffBeforeLiftingShrinksItAndFiresNothing) {
    Signal(*node, {PointerPhase::Enter, PointerPhase::Down});
    Step(5);
    EXPECT_GT(Scale(), kRest + 0.8f * (kTop - kRest));
    float last = Scale();
    Signal(*node, {PointerPhase::Exit});
    EXPECT_FALSE(button->onPos);
    EXPECT_LE(Scale(), last);  // shrinks from where it is, no jump to the top
    last = Scale();
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_LE(Scale(), last) << "frame " << i;
        last = Scale();
    }
    EXPECT_LT(Scale(), kRest + 0.15f * (kTop - kRest) + 1e-4f);
    Signal(*node, {PointerPhase::Up});
    EXPECT_EQ(button->clicks, 0);
    EXPECT_FALSE(button->running);

    // A release without the finger ever on it does nothing either.
    Signal(*node, {PointerPhase::Up});
    EXPECT_EQ(button->clicks, 0);
}

TEST_F(ButtonFeedbackColliderTest, AReleaseFinishesTheGrowFromTheCurrentSizeAndAlwaysShrinksWhole) {
    struct Case {
        const char* what;
        int heldFrames;
        std::size_t framesToTop;
    };
    for (const Case c : {Case{"partly grown", 1, 4}, Case{"fully grown", 10, 2}}) {
        SCOPED_TRACE(c.what);
        node->SetLocalScale(glm::vec3(kRest));
        Signal(*node, {PointerPhase::Enter, PointerPhase::Down});
        Step(c.heldFrames);
        const float before = Scale();
        Signal(*node, {PointerPhase::Up});
        EXPECT_FLOAT_EQ(Scale(), before);  // the release grow starts where the button is
        std::vector<float> scales{Scale()};
        const std::vector<float> rest = UntilUnlocked();
        scales.insert(scales.end(), rest.begin(), rest.end());
        const auto top = std::find(scales.begin(), scales.end(), kTop);
        ASSERT_NE(top, scales.end());
        EXPECT_EQ(static_cast<std::size_t>(top - scales.begin()) + 1, c.framesToTop);
        EXPECT_EQ(scales.end() - top, 8);  // 7 shrink steps, then the frame that unlocks
        EXPECT_TRUE(std::is_sorted(scales.begin(), top));
        EXPECT_TRUE(std::is_sorted(top, scales.end(), std::greater<float>()));
    }
    EXPECT_EQ(button->clicks, 2);
}

TEST_F(ButtonFeedbackColliderTest, EachZoomStopsThePreviousOneAndContinuesFromTheCurrentSize) {
    const engine::Scheduler& tasks = scene->scheduler();
    std::vector<float> scales;
    auto signal = [&](PointerPhase phase) {
        Signal(*node, {phase});
        scales.push_back(Scale());
        EXPECT_EQ(tasks.LiveCount(), 1u);
    };
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            scales.push_back(Scale());
        }
    };
    signal(PointerPhase::Enter);
    run(2);
    const std::size_t turn = scales.size() - 1;  // the last frame of the first grow
    signal(PointerPhase::Exit);
    run(3);
    const std::size_t turnBack = scales.size() - 1;
    signal(PointerPhase::Enter);
    run(6);
    EXPECT_EQ(tasks.LiveCount(), 0u);
    // Rising, then falling from wherever it was, then rising again: never a jump.
    EXPECT_TRUE(std::is_sorted(scales.begin(), scales.begin() + turn + 1));
    EXPECT_TRUE(std::is_sorted(scales.begin() + turn, scales.begin() + turnBack + 1,
                               std::greater<float>()));
    EXPECT_TRUE(std::is_sorted(scales.begin() + turnBack, scales.end()));
    EXPECT_LT(scales[turnBack], scales[turn]);
    EXPECT_GT(scales.back(), kRest + 0.7f * (kTop - kRest));
}

TEST_F(ButtonFeedbackColliderTest, WhilePausedTheActionStillFiresButTheZoomStandsStillAndLocks) {
    Time::SetTimeScale(0.f);
    Signal(*node, {PointerPhase::Enter, PointerPhase::Down, PointerPhase::Up});
    EXPECT_EQ(button->clicks, 1);
    Step(30);
    EXPECT_FLOAT_EQ(Scale(), kRest);
    EXPECT_TRUE(button->running);
    Signal(*node, {PointerPhase::Down, PointerPhase::Up});
    EXPECT_EQ(button->clicks, 1);  // locked by the frozen release animation

    Time::SetTimeScale(1.f);
    UntilUnlocked();
    EXPECT_FALSE(button->running);
    Signal(*node, {PointerPhase::Down, PointerPhase::Up});
    EXPECT_EQ(button->clicks, 2);

    // Paused halfway through the shrink, it stays where it is.
    Step(6);
    Time::SetTimeScale(0.f);
    Step();  // the step under way still places once with the last frame's time
    const float shrinking = Scale();
    EXPECT_LT(shrinking, kTop);
    EXPECT_GT(shrinking, kRest);
    Step(30);
    EXPECT_EQ(Scale(), shrinking);
    EXPECT_TRUE(button->running);
}

TEST_F(ButtonFeedbackColliderTest, ADeactivatedButtonComesBackAtRestAndClickable) {
    Signal(*node, {PointerPhase::Enter, PointerPhase::Down, PointerPhase::Up});
    Step(3);
    ASSERT_TRUE(button->running);
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_EQ(node->localScale(), glm::vec3(kRest));
    EXPECT_FALSE(button->running);
    Signal(*node, {PointerPhase::Down, PointerPhase::Up});
    EXPECT_EQ(button->clicks, 2);
}

// A 3D button in front of a camera, reached by screen points as a finger reaches it.
struct ButtonFeedbackFingerTest : ButtonFeedbackTest {
    glm::ivec2 savedScreen = engine::App::screenSize();
    engine::Node* node = nullptr;
    engine::Node* other = nullptr;  // another collider the finger can press first
    CountingButton* button = nullptr;

    void SetUp() override {
        ButtonFeedbackTest::SetUp();
        engine::App::SetScreen({1080, 1920});
        scene->CreateNode("camera").AddComponent<engine::Camera>().orthographicSize = 5.f;
        node = &scene->CreateNode("button");
        node->SetPosition({1.5f, 0.f, 5.f});
        node->AddComponent<engine::BoxCollider>();
        button = &node->AddComponent<CountingButton>();
        other = &scene->CreateNode("other");
        other->SetPosition({-1.5f, 0.f, 5.f});
        other->AddComponent<engine::BoxCollider>();
        Begin();
    }
    void TearDown() override {
        ButtonFeedbackTest::TearDown();
        engine::App::SetScreen(savedScreen);
    }
    glm::vec2 At(engine::Node& n) const { return driver->ScreenPointOf(n).value(); }
};

TEST_F(ButtonFeedbackFingerTest, AFingerPressedElsewhereAndSlidOnActsWhenLiftedOnTheButton) {
    struct Case {
        const char* pressedOn;
        std::function<glm::vec2()> where;
    };
    const Case cases[] = {
        {"nothing", [] { return glm::vec2(20.f, 20.f); }},
        {"another collider", [this] { return At(*other); }},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressedOn);
        EXPECT_NE(driver->PressScreen(c.where()), node);
        driver->DragScreen(At(*node));
        EXPECT_TRUE(button->onPos);
        EXPECT_EQ(button->clicks, expected);
        driver->ReleaseScreen(At(*node));
        EXPECT_EQ(button->clicks, ++expected);
        EXPECT_EQ(button->clickFrame, Time::frameCount());
        Step(30);
        EXPECT_FALSE(button->running);
    }
    // Slid on and off again before lifting: nothing.
    driver->PressScreen(At(*other));
    driver->DragScreen(At(*node));
    driver->DragScreen(At(*other));
    driver->ReleaseScreen(At(*other));
    EXPECT_EQ(button->clicks, expected);
}

TEST_F(ButtonFeedbackTest, AButtonGivesTheZoomAlone) {
    engine::Node& n = scene->CreateNode("plain");
    auto& plain = n.AddComponent<game::Button>();
    Begin(0.03);
    Signal(n, {PointerPhase::Enter, PointerPhase::Down, PointerPhase::Up});
    EXPECT_TRUE(plain.running);
    Step(4);
    EXPECT_FLOAT_EQ(n.localScale().x, 1.2f);
    Step(10);
    EXPECT_FALSE(plain.running);
    EXPECT_TRUE(dev.plays().empty());  // no click sound from a 3D button
}

}  // namespace
