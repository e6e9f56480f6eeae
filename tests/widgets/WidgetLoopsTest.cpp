// The looping widget animations: exact landings, holds and rests, pausing and resetting,
// scaled time, and what deactivation stops.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/services/Random.h"
#include "engine/tasks/Time.h"
#include "platform/headless/HeadlessDriver.h"
#include "widgets/CubeBarScaleControl.h"
#include "widgets/RotateY.h"
#include "widgets/ScaleInOut.h"
#include "widgets/UIShaker.h"
#include "widgets/UISpread.h"

namespace {

using engine::Time;

// Frames of 0.03 s keep every phase end well away from a frame boundary.
constexpr double kStep = 0.03;

// Declaration order matters here: the driver and the node are both built from the scene. Awaken is
// left to each test, so a widget's fields can be set before anything starts.
struct WidgetLoopsTest : ::testing::Test {
    engine::Scene scene;
    engine::HeadlessDriver driver{scene, kStep};
    engine::Node& node = scene.CreateNode("widget");

    void Step(int frames = 1) { driver.Step(frames); }
    // The widget's turn about the screen's normal, degrees.
    float ZAngle() const {
        // A turn by t about z is the quaternion z = sin(t/2), w = cos(t/2), so twice the
        // arctangent gives t back with its sign: 20 degrees has z 0.174 and w 0.985, an arctangent
        // of 10 degrees, doubled. This holds only while the node has no turn about x or y.
        const glm::quat q = node.rotation();
        return glm::degrees(2.f * std::atan2(q.z, q.w));
    }
    // Steps before it samples, so element i is the state after i + 1 frames and the state before
    // the call is not in the list.
    template <class F>
    std::vector<float> Record(int frames, F value) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out.push_back(value());
        }
        return out;
    }
};

// One frame is 0.03 / 0.1 = 30% of the way from 1 to 2, hence steps of 0.3. The fourth step would
// overshoot to 2.2 and is clamped onto 2.
TEST_F(WidgetLoopsTest, APulseLandsOnEachTargetHoldsTheTopOneFrameLongerAndRepeats) {
    auto& pulse = node.AddComponent<game::ScaleInOut>();
    pulse.to = glm::vec3(2.f);
    pulse.duration = 0.1f;
    scene.Awaken();
    Step();
    EXPECT_EQ(node.localScale(), glm::vec3(1.f));  // nothing until asked

    pulse.StartAnim();
    EXPECT_NEAR(node.localScale().x, 1.3f, 1e-5f);  // the first step runs at once
    const std::vector<float> x = Record(13, [&] { return node.localScale().x; });
    // With the 1.3 seen above, one cycle is 9 frames: four up, one more at the top, four down. The
    // bottom gets no extra frame, so 1.3 follows 1 directly.
    const std::vector<float> expected{1.6f, 1.9f, 2.f,  2.f,  1.7f, 1.4f, 1.1f,
                                      1.f,  1.3f, 1.6f, 1.9f, 2.f,  2.f};
    ASSERT_EQ(x.size(), expected.size());
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], expected[i], 1e-5f) << i;
    // The loop above tolerates rounding; the two targets must be hit exactly, with no error
    // carried into the next cycle.
    EXPECT_EQ(x[2], 2.f);  // exactly on the targets
    EXPECT_EQ(x[7], 1.f);
    EXPECT_EQ(node.localScale(), glm::vec3(2.f));

    // Deactivation ends it for good: enabling again does not restart it.
    node.SetActive(false);
    node.SetActive(true);
    // Ten frames is one more than a full cycle, so a pulse that had carried on would stand at 1.7
    // here and not at 2 by coincidence.
    Step(10);
    EXPECT_EQ(node.localScale(), glm::vec3(2.f));
    EXPECT_TRUE(pulse.iSActive());
    // The widget's own SetActive acts on its node, which is what the next line looks at.
    pulse.SetActive(false);
    EXPECT_FALSE(node.activeSelf());
}

// Build sets the fields before Awaken, so the enabling that happens there already sees the
// pre-delay, the timings and the angles of the test.
struct WidgetLoopsShakerTest : WidgetLoopsTest {
    game::UIShaker* shaker = nullptr;
    void Build(float preDelay, float duration, float delay, float from, float to) {
        // Starts tilted by 30 degrees, so that an angle of 0 afterwards can only come from the
        // shaker standing the node upright.
        node.SetRotation(glm::angleAxis(glm::radians(30.f), glm::vec3(0.f, 0.f, 1.f)));
        shaker = &node.AddComponent<game::UIShaker>();
        shaker->preDelay = preDelay;
        shaker->duration = duration;
        shaker->delay = delay;
        shaker->fromAngle = from;
        shaker->toAngle = to;
        scene.Awaken();
    }
    std::vector<float> Angles(int frames) {
        return Record(frames, [&] { return ZAngle(); });
    }
};

// The first frame at or after `from` in which the angle leaves 0.
std::size_t NextWobble(const std::vector<float>& a, std::size_t from = 0) {
    while (from < a.size() && a[from] == 0.f) ++from;
    // Equals a.size() when the angle never leaves 0. The comparison is exact, which works because
    // a resting shaker is expected at precisely 0.
    return from;
}

// A wobble of 0.5 s in 0.03 s frames: out 0.125 s in 5 steps (the last one clamped onto the
// angle), across 0.25 s in 9, back 0.125 s in 5; 19 frames in all.
constexpr float kWobble = 0.5f;
constexpr std::size_t kWobbleFrames = 19;

TEST_F(WidgetLoopsShakerTest, AWobbleReachesBothAnglesEndsUprightAndRestsBeforeTheNext) {
    Build(0.15f, kWobble, 0.3f, 20.f, -20.f);
    EXPECT_EQ(ZAngle(), 0.f);  // enabling stood it upright
    // Sixty frames have room for 4 still frames, a wobble of 19, a rest of 10 and a second wobble
    // of 19, which makes 52.
    const std::vector<float> a = Angles(60);

    const std::size_t first = NextWobble(a);
    EXPECT_EQ(first, 4u);  // the 0.15 s pre-delay is over in the 5th frame
    const std::vector<float> wobble(a.begin() + first, a.begin() + first + kWobbleFrames);
    EXPECT_NEAR(*std::max_element(wobble.begin(), wobble.end()), 20.f, 1e-3f);
    EXPECT_NEAR(*std::min_element(wobble.begin(), wobble.end()), -20.f, 1e-3f);
    // The legs take 5, 9 and 5 frames, so they end at indices 4, 5 + 9 - 1 = 13 and 18, the last
    // being wobble.back().
    EXPECT_NEAR(wobble[4], 20.f, 1e-3f);
    EXPECT_NEAR(wobble[13], -20.f, 1e-3f);
    EXPECT_EQ(wobble.back(), 0.f);  // exactly upright

    // The search starts behind the first wobble, at index 4 + 19 = 23. Ten still frames of 0.03 s
    // put the second wobble at index 33.
    const std::size_t second = NextWobble(a, first + kWobbleFrames);
    EXPECT_EQ(second - (first + kWobbleFrames), 10u);  // the 0.3 s rest
    EXPECT_NEAR(a[second + 4], 20.f, 1e-3f);
}

TEST_F(WidgetLoopsShakerTest, APausedShakerFinishesUprightThenStillLooksAfterEveryRest) {
    Build(0.f, kWobble, 0.3f, 20.f, -20.f);
    // Without a pre-delay the wobble begins in the first frame, so six frames are the 5 of the way
    // out and 1 of the swing across. That leaves 13, and `end` below comes out as 12.
    Angles(6);  // into the first wobble's swing across
    ASSERT_NE(ZAngle(), 0.f);
    shaker->Pause();
    const std::vector<float> a = Angles(60);
    const std::size_t end = std::find(a.begin(), a.end(), 0.f) - a.begin();
    ASSERT_GT(end, 0u);
    ASSERT_LT(end, kWobbleFrames);
    // Also proves that the 0 found is the landing and not the swing passing through upright: by
    // then the far angle must have been reached.
    EXPECT_NEAR(*std::min_element(a.begin(), a.begin() + end), -20.f, 1e-3f);
    for (std::size_t i = end; i < a.size(); ++i) EXPECT_EQ(a[i], 0.f) << i;

    // Frames are counted from the pause. The wobble ended in frame end + 1; the rest
    // begins in the next frame, so the task looks in frames end + 12 + 10 k. Resume
    // midway between two looks: the next wobble waits for the next look.
    const int wobbleEnd = static_cast<int>(end) + 1;
    // With end = 12 the wobble ends in frame 13 and the looks fall in frames 24, 34, 44 and so on.
    // Starting from 28, four frames after a look, the loop adds whole rests until the 60 frames
    // already run are covered: 68.
    int resumeAt = wobbleEnd + 11 + 4;
    while (resumeAt < 60) resumeAt += 10;
    Angles(resumeAt - 60);
    shaker->Resume();
    const std::vector<float> b = Angles(12);
    // Resumed after frame 68, the shaker next looks in frame 74, which is index 5 of b. Resume
    // itself therefore starts no wobble.
    EXPECT_EQ(NextWobble(b), 5u);
}

TEST_F(WidgetLoopsShakerTest, ReEnablingStandsItUprightAndStartsOverWithThePreDelay) {
    Build(0.15f, kWobble, 0.3f, 20.f, -20.f);
    // Four still frames and four of the way out, so the deactivation falls in the middle of a
    // wobble.
    Angles(8);
    ASSERT_NE(ZAngle(), 0.f);
    node.SetActive(false);
    node.SetActive(true);
    EXPECT_EQ(ZAngle(), 0.f);
    // The same index as after a first start: the whole pre-delay is waited again, and nothing of
    // the interrupted wobble carries over.
    EXPECT_EQ(NextWobble(Angles(20)), 4u);
}

TEST_F(WidgetLoopsShakerTest, AVibrateShapesTheNextWobbleAndDropsTheRest) {
    Build(0.f, kWobble, 0.3f, 20.f, -20.f);
    Angles(2);  // partway out
    shaker->ShakeVibrate(0.25f, 10.f, -10.f);
    EXPECT_EQ(shaker->delay, 0.f);
    // 17 frames finish the running wobble (19 less the 2 already done), 1 is the rest and 11 are
    // the short wobble: 29 in all.
    const std::vector<float> a = Angles(29);
    // The wobble in progress keeps its own length and angles and ends upright.
    EXPECT_NEAR(*std::max_element(a.begin(), a.begin() + 17), 20.f, 1e-3f);
    EXPECT_NEAR(*std::min_element(a.begin(), a.begin() + 17), -20.f, 1e-3f);
    EXPECT_EQ(a[16], 0.f);
    // After a single frame's rest comes the short, small one: 3 + 5 + 3 frames.
    EXPECT_EQ(a[17], 0.f);
    // A quarter of 0.25 s is 0.0625 s, or 3 frames, and half of it is 0.125 s, or 5. The 11 frames
    // end exactly at the back of the list, so next.back() is the upright landing.
    const std::vector<float> next(a.begin() + 18, a.end());
    EXPECT_NE(next.front(), 0.f);
    EXPECT_NEAR(*std::max_element(next.begin(), next.end()), 10.f, 1e-3f);
    EXPECT_NEAR(*std::min_element(next.begin(), next.end()), -10.f, 1e-3f);
    EXPECT_EQ(next.back(), 0.f);
}

// Each case gets a node of its own, so no case meets values left by the one before. Both duration
// and delay must be non-zero at the start for Reset to have any effect.
TEST_F(WidgetLoopsShakerTest, ResetRestoresTheStartingValuesOnlyWhenTheyWereSavedWithARest) {
    struct Case {
        const char* what;
        float duration, delay;
        bool restored;
    };
    for (const Case c :
         {Case{"saved", 0.48f, 0.3f, true}, Case{"no duration at start", 0.f, 0.3f, false},
          Case{"no rest at start", 0.48f, 0.f, false}}) {
        SCOPED_TRACE(c.what);
        engine::Node& n = scene.CreateNode(c.what);
        auto& s = n.AddComponent<game::UIShaker>();
        s.preDelay = 0.1f;
        s.duration = c.duration;
        s.delay = c.delay;
        s.fromAngle = 5.f;
        s.toAngle = -5.f;
        scene.Awaken();
        // This frame has to come before ShakeVibrate, so that the values saved are those set above
        // and not the vibrate's.
        Step();
        s.ShakeVibrate(1.f, 40.f, -40.f);
        // ShakeVibrate takes no pre-delay, so the test alters this field by hand to see whether
        // Reset brings back 0.1.
        s.preDelay = 2.f;
        s.Pause();
        s.Reset();
        if (c.restored) {
            EXPECT_TRUE(s.running);
            EXPECT_EQ(s.preDelay, 0.1f);
            EXPECT_EQ(s.duration, c.duration);
            EXPECT_EQ(s.delay, c.delay);
            EXPECT_EQ(s.fromAngle, 5.f);
            EXPECT_EQ(s.toAngle, -5.f);
        } else {
            // Without saved values Reset leaves everything alone: even the pause stays, and so do
            // the vibrate's duration and angle.
            EXPECT_FALSE(s.running);
            EXPECT_EQ(s.preDelay, 2.f);
            EXPECT_EQ(s.duration, 1.f);
            EXPECT_EQ(s.fromAngle, 40.f);
        }
    }
}

// The node belongs to the base fixture and so exists before these two components are added to it.
// The image's alpha of 0.5 is neither end opacity, so an alpha of 1 or 0 must come from the
// spread.
struct WidgetLoopsSpreadTest : WidgetLoopsTest {
    engine::Image& image = node.AddComponent<engine::Image>();
    game::UISpread& spread = node.AddComponent<game::UISpread>();
    WidgetLoopsSpreadTest() {
        image.color = {0.2f, 0.4f, 0.6f, 0.5f};
        spread.Duration = 0.1f;  // 4 frames, the last one clamped onto the end
        spread.fromScale = 0.5f;
        spread.toScale = 1.5f;
        spread.fromOpacity = 1.f;
        spread.toOpacity = 0.f;
    }
    float Scale() const { return node.localScale().x; }
    float Alpha() const { return image.color.w; }
};

TEST_F(WidgetLoopsSpreadTest, WithoutADelayItSpreadsFromTheSecondFrameAndStaysAtTheEnd) {
    scene.Awaken();
    Step();  // Start, then the frame that ends the delay
    EXPECT_EQ(node.localScale(), glm::vec3(0.5f));
    EXPECT_EQ(Alpha(), 1.f);
    EXPECT_EQ(spread.image, &image);
    Step();
    EXPECT_NEAR(Scale(), 0.8f, 1e-5f);
    EXPECT_NEAR(Alpha(), 0.7f, 1e-5f);
    EXPECT_EQ(glm::vec3(image.color), glm::vec3(0.2f, 0.4f, 0.6f));  // colour kept
    // These bring the spread to 0.09 s of its 0.1 s, a scale of 1.4, so it must not yet report
    // being done.
    Step(2);
    EXPECT_FALSE(spread.DoneAnimate());
    Step();  // the frame that completes it
    EXPECT_TRUE(spread.DoneAnimate());
    EXPECT_EQ(node.localScale(), glm::vec3(1.5f));
    EXPECT_EQ(Alpha(), 0.f);
    Step(20);
    EXPECT_TRUE(spread.DoneAnimate());
    EXPECT_EQ(node.localScale(), glm::vec3(1.5f));
    EXPECT_EQ(Alpha(), 0.f);
}

TEST_F(WidgetLoopsSpreadTest, TheStartDelayIsWaitedOnce) {
    spread.delayStart = 0.2f;  // ends in the 7th frame (0.21 s)
    spread.repeating = true;
    scene.Awaken();
    Step(7);
    // The flag is already up in the frame that ends the delay, while the scale makes its first
    // move only in the next one.
    EXPECT_TRUE(spread.starting);
    EXPECT_EQ(Scale(), 0.5f);
    Step();
    EXPECT_NEAR(Scale(), 0.8f, 1e-5f);
    Step(3);
    EXPECT_EQ(Scale(), 1.5f);
    Step();  // back at once, no second delay
    EXPECT_NEAR(Scale(), 1.2f, 1e-5f);
}

// A repeating spread swaps its two opacities at each turn. Reset puts the scale back to 0.5 but
// keeps the swap, so after three spreads the replay fades in from 0 where the first run faded out
// from 1.
TEST_F(WidgetLoopsSpreadTest,
       RepeatingRunsBackAndForthAndAResetAfterAnOddCountStartsFromTheOtherOpacity) {
    spread.repeating = true;
    scene.Awaken();
    Step(5);
    EXPECT_EQ(Scale(), 1.5f);
    EXPECT_EQ(Alpha(), 0.f);
    EXPECT_FALSE(spread.DoneAnimate());  // already turned round
    const std::vector<float> back = Record(4, [&] { return Scale(); });
    EXPECT_TRUE(std::is_sorted(back.begin(), back.end(), std::greater<float>()));
    EXPECT_EQ(back.back(), 0.5f);
    EXPECT_EQ(Alpha(), 1.f);
    Step(4);  // three spreads: the opacities are left swapped
    EXPECT_EQ(spread.fromOpacity, 0.f);

    spread.Reset();
    EXPECT_EQ(node.localScale(), glm::vec3(0.5f));
    EXPECT_EQ(Alpha(), 0.f);
    // As at the start, one frame goes to ending the delay and the second makes the first 30% move:
    // scale 0.8, and an alpha of 0.3 that now rises.
    Step(2);
    EXPECT_NEAR(Scale(), 0.8f, 1e-5f);
    EXPECT_NEAR(Alpha(), 0.3f, 1e-5f);
}

TEST_F(WidgetLoopsSpreadTest, StopActionFreezesItWhereItIsAndResetReplaysIt) {
    scene.Awaken();
    // One frame for the delay and two of the spread, so it is stopped partway, at a scale of about
    // 1.1.
    Step(3);
    spread.StopAction();
    EXPECT_FALSE(spread.EnableAnimating());
    const float scale = Scale(), alpha = Alpha();
    Step(10);
    EXPECT_EQ(Scale(), scale);
    EXPECT_EQ(Alpha(), alpha);
    spread.Reset();
    EXPECT_TRUE(spread.EnableAnimating());
    EXPECT_EQ(Scale(), 0.5f);
    EXPECT_EQ(Alpha(), 1.f);
    Step(5);
    EXPECT_EQ(Scale(), 1.5f);
}

TEST_F(WidgetLoopsTest, ASpinTurnsAboutTheNodesOwnUpAxisTheSameWayUnlessItsDirectionIsDrawn) {
    // Lays the node's up axis over, so that a spin about the world's y would give a different
    // rotation from a spin about its own.
    const glm::quat tilt = glm::angleAxis(glm::radians(90.f), glm::vec3(1.f, 0.f, 0.f));
    node.SetLocalRotation(tilt);
    auto& spin = node.AddComponent<game::RotateY>();
    spin.speed = 90.f;
    scene.Awaken();
    for (int i = 0; i < 3; ++i) {
        node.SetActive(false);
        node.SetActive(true);
    }
    EXPECT_EQ(spin.rotateRight, 1);
    Step(4);  // 0.12 s at 90 degrees per second
    // Multiplying on the right applies the turn in the node's own axes. The size is 90 * 0.12 =
    // 10.8 degrees, negative for rotateRight 1. The dot product is taken without its sign because
    // q and -q are the same rotation.
    const glm::quat expected =
        tilt * glm::angleAxis(glm::radians(-10.8f), glm::vec3(0.f, 1.f, 0.f));
    EXPECT_NEAR(std::abs(glm::dot(node.localRotation(), expected)), 1.f, 1e-6f);

    spin.randomDirect = true;
    // A fixed seed makes the 40 draws the same in every run, so the checks below that both
    // directions occur cannot fail by chance.
    engine::Random::Seed(7);
    std::vector<int> directions;
    for (int i = 0; i < 40; ++i) {
        node.SetActive(false);
        node.SetActive(true);
        directions.push_back(spin.rotateRight);
        const glm::quat before = node.localRotation();
        Step();
        const glm::quat turn = glm::inverse(before) * node.localRotation();
        // The turn's sign about y follows the drawn direction: right turns negative.
        EXPECT_EQ(turn.y * turn.w < 0.f, spin.rotateRight == 1) << i;
    }
    EXPECT_NE(std::count(directions.begin(), directions.end(), 1), 0);
    EXPECT_NE(std::count(directions.begin(), directions.end(), -1), 0);
    // The two counts add up to 40, so no draw gave a value other than 1 or -1.
    EXPECT_EQ(std::count(directions.begin(), directions.end(), 1) +
                  std::count(directions.begin(), directions.end(), -1),
              40);
}

// Despite its name, toZ raises the local y: after 0.09 s of 0.1 s it is 2 + 2 * 0.9 = 3.8, and the
// scale has shrunk to 2 * 0.1 = 0.2. The fourth frame passes the end and sets the scale to 0
// without moving the node again.
TEST_F(WidgetLoopsTest, ALiftRisesOneFrameShortAndEndsShrunkToNothingExactly) {
    node.SetLocalPosition({1.f, 2.f, 3.f});
    node.SetLocalScale(glm::vec3(2.f));
    auto& lift = node.AddComponent<game::CubeBarScaleControl>();
    lift.toZ = 2.f;
    lift.duration = 0.1f;
    scene.Awaken();
    Step();
    lift.StartRun();
    // The state changes within StartRun itself, before a frame has passed, and the task held in
    // myIE is already live.
    EXPECT_TRUE(lift.running);
    EXPECT_FALSE(lift.isSet);
    EXPECT_TRUE(lift.IsTaskRunning(lift.myIE));
    Step(3);
    EXPECT_NEAR(node.localPosition().y, 2.f + 1.8f, 1e-5f);
    EXPECT_NEAR(node.localScale().x, 0.2f, 1e-5f);
    EXPECT_TRUE(lift.running);
    Step();
    EXPECT_FALSE(lift.running);
    EXPECT_TRUE(lift.isSet);
    EXPECT_FALSE(lift.IsTaskRunning(lift.myIE));
    EXPECT_EQ(node.localScale(), glm::vec3(0.f));
    EXPECT_NEAR(node.localPosition().y, 3.8f, 1e-5f);  // left one frame short of 4
    EXPECT_EQ(node.localPosition().x, 1.f);
    EXPECT_EQ(node.localPosition().z, 3.f);
    // Stopping a lift that has already ended must not undo its finished state.
    lift.StopRun();
    EXPECT_TRUE(lift.isSet);
}

// The durations are long for a reason: the eight unpaused frames add up to 0.24 s, so the pulse,
// the spread and the lift are still on their first way and not holding at an end when movement is
// checked.
TEST_F(WidgetLoopsTest, EveryLoopStandsStillWhileTheGameIsPaused) {
    auto& pulse = scene.CreateNode("pulse").AddComponent<game::ScaleInOut>();
    pulse.to = glm::vec3(2.f);
    pulse.duration = 0.5f;
    auto& shaker = scene.CreateNode("shaker").AddComponent<game::UIShaker>();
    shaker.duration = 1.f;
    shaker.fromAngle = 20.f;
    shaker.toAngle = -20.f;
    auto& spreadNode = scene.CreateNode("spread");
    spreadNode.AddComponent<engine::Image>();
    auto& spread = spreadNode.AddComponent<game::UISpread>();
    spread.Duration = 1.f;
    spread.fromScale = 0.5f;
    spread.toScale = 1.5f;
    auto& spin = scene.CreateNode("spin").AddComponent<game::RotateY>();
    spin.speed = 90.f;
    auto& lift = scene.CreateNode("lift").AddComponent<game::CubeBarScaleControl>();
    lift.toZ = 1.f;
    lift.duration = 1.f;
    scene.Awaken();
    Step();
    pulse.StartAnim();
    lift.StartRun();
    Step(5);

    // Compared exactly and as a whole: standing still means that nothing changed at all, while a
    // change in one part is enough to count as moving. That suits widgets which move different
    // parts.
    struct Pose {
        glm::vec3 position, scale;
        glm::quat rotation;
        bool operator==(const Pose&) const = default;
    };
    const std::vector<engine::Node*> nodes{pulse.node(), shaker.node(), spread.node(), spin.node(),
                                           lift.node()};
    auto poses = [&] {
        std::vector<Pose> out;
        for (engine::Node* n : nodes) {
            out.push_back({n->localPosition(), n->localScale(), n->localRotation()});
        }
        return out;
    };
    Time::SetTimeScale(0.f);
    Step();  // a place-then-advance step still places once with the last frame's time
    const std::vector<Pose> paused = poses();
    Step(20);
    const std::vector<Pose> still = poses();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_TRUE(still[i] == paused[i]) << nodes[i]->name();
    }
    Time::SetTimeScale(1.f);
    // Two frames are needed: a place-then-advance step first places the value it had during the
    // pause and only then adds time, so the change shows in the second frame.
    Step(2);
    const std::vector<Pose> moving = poses();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_FALSE(moving[i] == paused[i]) << nodes[i]->name();
    }
}

}  // namespace
