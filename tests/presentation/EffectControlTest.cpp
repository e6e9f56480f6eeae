// Tweens: step orders and the frame of their callbacks, exact ends, time bases, ownership.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Scene.h"
#include "engine/services/Random.h"
#include "engine/tasks/Time.h"
#include "platform/headless/HeadlessDriver.h"
#include "presentation/EffectControl.h"

namespace {

using engine::Task;
using engine::TaskHandle;
using engine::Time;
using game::EffectControl;

// The component that starts and owns the tweens, on a node of its own.
struct Owner : engine::Component {};

struct EffectControlTest : ::testing::Test {
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    engine::Node& ownerNode = scene.CreateNode("owner");
    Owner& owner = ownerNode.AddComponent<Owner>();
    engine::Node& target = scene.CreateNode("target");
    engine::RectTransform& rect = target.AddComponent<engine::RectTransform>();
    engine::Image& image = target.AddComponent<engine::Image>();

    int calls = 0;
    uint64_t callFrame = 0;

    EffectControlTest() {
        scene.Awaken();
        // One frame first, so tweens start with a real frame time, as they do in play.
        // The start is then the tween's first step, in frame 1; Step(n) runs steps 2..n+1.
        driver.Step();
    }

    TaskHandle Start(Task t) { return owner.StartTask(std::move(t)); }
    // A callback that notes how often and in which frame it ran, then runs `also`.
    EffectControl::Callback0 Counter(std::function<void()> also = {}) {
        return [this, also] {
            ++calls;
            callFrame = Time::frameCount();
            if (also) also();
        };
    }
    // Steps until the callback has run; returns the first frame at which `atEnd` held.
    uint64_t StepUntilCalled(const std::function<bool()>& atEnd) {
        uint64_t reached = atEnd() ? Time::frameCount() : 0;
        for (int i = 0; i < 600 && calls == 0; ++i) {
            driver.Step();
            if (!reached && atEnd()) reached = Time::frameCount();
        }
        return reached;
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Rotations are compared as quaternions: Euler angles read back are not unique.
float SameRotation(const glm::quat& a, const glm::vec3& degrees) {
    return std::fabs(glm::dot(a, engine::Node::EulerToQuat(degrees)));
}

TEST_F(EffectControlTest, MoveLocalPlacesBeforeAdvancingAndEndsExactlyAtToInTheCallbackStep) {
    const glm::vec3 from{1.f, 2.f, 3.f};
    const glm::vec3 to{4.1f, -2.3f, 7.7f};
    target.SetLocalPosition(from);
    glm::vec3 atCallback{0.f};
    const TaskHandle h = Start(EffectControl::MoveLocal(
        target, to, 0.5f, Counter([&] { atCallback = target.localPosition(); })));
    EXPECT_EQ(target.localPosition(), from);  // the first step writes the start again
    driver.Step(15);                          // placed with 15 frames elapsed: half of 0.5 s
    ExpectNear(target.localPosition(), glm::mix(from, to, 0.5f));
    driver.Step(14);  // 29 frames: not yet 0.5 s
    EXPECT_EQ(calls, 0);
    driver.Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(atCallback, to);
    EXPECT_EQ(target.localPosition(), to);
    driver.Step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(owner.IsTaskRunning(h));
}

TEST_F(EffectControlTest, MoveLocalOnANodeDeactivatedHalfWaySnapsToToAndCallsBackNextStep) {
    const glm::vec3 to{5.f, 0.f, -5.f};
    Start(EffectControl::MoveLocal(target, to, 1.f, Counter()));
    driver.Step(30);
    target.SetActive(false);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(target.localPosition(), to);
    driver.Step();
    EXPECT_EQ(target.localPosition(), to);
    EXPECT_EQ(calls, 1);
}

TEST_F(EffectControlTest, MoveLocalKeepsGoingWhenOnlyAParentIsInactive) {
    // The check is the node's own flag: a node hidden with its parent still glides.
    engine::Node& parent = scene.CreateNode("parent");
    engine::Node& child = parent.AddChild("child");
    const glm::vec3 to{5.f, 0.f, 0.f};
    Start(EffectControl::MoveLocal(child, to, 1.f, Counter()));
    driver.Step(30);
    parent.SetActive(false);
    const float before = child.localPosition().x;
    driver.Step();
    EXPECT_EQ(calls, 0);
    EXPECT_GT(child.localPosition().x, before);
    EXPECT_LT(child.localPosition().x, to.x);
}

TEST_F(EffectControlTest, MoveAnchorCallsBackOnTheFrameAfterItReachedToNeverBefore) {
    // 0.8 s: 48 frame times summed in float fall just short of 0.8, so `to` is only
    // reached by the 49th placement; the callback has to wait for the frame after it.
    rect.anchoredPosition = {-320.5f, 40.25f};
    const glm::vec2 to{12.3f, -700.1f};
    glm::vec2 atCallback{0.f};
    Start(EffectControl::MoveAnchor(rect, to, 0.8f,
                                    Counter([&] { atCallback = rect.anchoredPosition; })));
    const uint64_t reached = StepUntilCalled([&] { return rect.anchoredPosition == to; });
    ASSERT_NE(reached, 0u);
    EXPECT_GE(reached, 48u);  // frame n places after n frame times: not before 0.8 s
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callFrame, reached + 1);
    EXPECT_EQ(atCallback, to);
}

TEST_F(EffectControlTest, ScaleEasesFromZeroToOneAndStopsAHairShortOfIt) {
    target.SetLocalScale(glm::vec3(0.f));
    glm::vec3 atCallback{-1.f};
    Start(EffectControl::Scale(target, glm::vec3(1.f), 1.f,
                               Counter([&] { atCallback = target.localScale(); })));
    std::vector<float> written{target.localScale().x};  // [k]: after k + 1 frame times
    uint64_t lastChange = Time::frameCount();
    while (calls == 0 && written.size() < 200) {
        driver.Step();
        if (calls == 0) {
            if (target.localScale().x != written.back()) lastChange = Time::frameCount();
            written.push_back(target.localScale().x);
        }
    }
    ASSERT_GT(written.size(), 45u);
    EXPECT_NEAR(written[14], 1.f / 32.f, 1e-5f);  // a quarter of the way: 8 * 0.25^4
    EXPECT_NEAR(written[29], 0.5f, 1e-5f);
    EXPECT_NEAR(written[44], 1.f - 1.f / 32.f, 1e-5f);
    // No final placement: the last value is the eased one of the first step past 1 s.
    EXPECT_LT(written.back(), 1.f);
    EXPECT_GT(written.back(), 0.9999f);
    EXPECT_EQ(atCallback, glm::vec3(written.back()));
    EXPECT_EQ(callFrame, lastChange + 1);
}

TEST_F(EffectControlTest, AtTimeScaleZeroScaledTweensHoldWhileTheShakeRunsAndEndsOnTime) {
    engine::Random::Seed(1234);
    Time::SetTimeScale(0.f);
    driver.Step();  // now the frame time the tweens start with is 0 as well
    target.SetLocalPosition({1.f, 1.f, 1.f});
    rect.anchoredPosition = {10.f, 10.f};
    target.SetLocalScale(glm::vec3(1.f));
    // Under a scaled, offset parent: the shake works on the world position.
    engine::Node& parent = scene.CreateNode("parent");
    parent.SetLocalPosition({3.f, 0.f, 0.f});
    parent.SetLocalScale(glm::vec3(2.f));
    engine::Node& shaken = parent.AddChild("shaken");
    shaken.SetLocalPosition({0.5f, 0.5f, 0.5f});
    const glm::vec3 shakeFrom = shaken.position();

    Start(EffectControl::MoveLocal(target, {9.f, 9.f, 9.f}, 0.5f, Counter()));
    Start(EffectControl::MoveAnchor(rect, {90.f, 90.f}, 0.5f, Counter()));
    Start(EffectControl::Scale(target, glm::vec3(3.f), 0.5f, Counter()));
    const TaskHandle shake = Start(EffectControl::StartShakeGO(shaken, 0.1f, 0.51f));

    // 0.51 s of real time is over after the 31st frame time, so the 32nd step ends it.
    for (int frame = 2; frame <= 31; ++frame) {
        driver.Step();
        const glm::vec3 d = shaken.position() - shakeFrom;
        EXPECT_GT(glm::length(d), 1e-6f) << "frame " << frame;
        EXPECT_LE(std::fabs(d.x), 0.1f + 1e-5f);
        EXPECT_LE(std::fabs(d.y), 0.1f + 1e-5f);
        EXPECT_LE(std::fabs(d.z), 0.1f + 1e-5f);
    }
    EXPECT_TRUE(owner.IsTaskRunning(shake));
    driver.Step();
    EXPECT_FALSE(owner.IsTaskRunning(shake));
    ExpectNear(shaken.position(), shakeFrom, 1e-5f);

    driver.Step(60);
    EXPECT_EQ(target.localPosition(), glm::vec3(1.f));
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(10.f));
    EXPECT_EQ(target.localScale(), glm::vec3(1.f));
    EXPECT_EQ(calls, 0);

    Time::SetTimeScale(1.f);
    driver.Step(40);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(target.localPosition(), glm::vec3(9.f));
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(90.f));
}

TEST_F(EffectControlTest, EveryCallbackTakingTweenRunsToItsEndWithAnEmptyCallback) {
    engine::Node& a = scene.CreateNode("a");
    engine::Node& b = scene.CreateNode("b");
    engine::Node& c = scene.CreateNode("c");
    engine::Node& d = scene.CreateNode("d");
    const EffectControl::Callback0 none;
    const TaskHandle handles[] = {
        Start(EffectControl::MoveLocal(a, {1.f, 2.f, 3.f}, 0.2f, none)),
        Start(EffectControl::Move(b, {4.f, 5.f, 6.f}, 0.2f, none)),
        Start(EffectControl::MoveAnchor(rect, {7.f, 8.f}, 0.2f, none)),
        Start(EffectControl::Scale(c, glm::vec3(2.f), 0.2f, none)),
        Start(EffectControl::FadeOut(image, 0.2f, none)),
        Start(EffectControl::DeActive(d, 0.2f, none)),
    };
    driver.Step(30);
    for (const TaskHandle& h : handles) EXPECT_FALSE(owner.IsTaskRunning(h));
    EXPECT_EQ(a.localPosition(), glm::vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(b.position(), glm::vec3(4.f, 5.f, 6.f));
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(7.f, 8.f));
    ExpectNear(c.localScale(), glm::vec3(2.f), 1e-3f);
    EXPECT_EQ(image.color.w, 0.f);
    EXPECT_FALSE(d.activeSelf());
}

TEST_F(EffectControlTest, StoppingTheOwnersTaskFreezesTheTweenWithoutItsCallback) {
    const std::pair<const char*, std::function<void(TaskHandle)>> stops[] = {
        {"stopped by its handle", [&](TaskHandle h) { owner.StopTask(h); }},
        {"owner's node deactivated", [&](TaskHandle) { ownerNode.SetActive(false); }},
    };
    for (const auto& [how, stop] : stops) {
        SCOPED_TRACE(how);
        ownerNode.SetActive(true);
        target.SetLocalPosition(glm::vec3(0.f));
        calls = 0;
        const TaskHandle h =
            Start(EffectControl::MoveLocal(target, {6.f, 0.f, 0.f}, 0.5f, Counter()));
        driver.Step(15);
        stop(h);
        const glm::vec3 stoppedAt = target.localPosition();
        driver.Step(60);
        EXPECT_FALSE(owner.IsTaskRunning(h));
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(target.localPosition(), stoppedAt);
        EXPECT_GT(stoppedAt.x, 0.f);
        EXPECT_LT(stoppedAt.x, 6.f);
    }
}

TEST(EffectControlEase, QuartEaseInOutFollowsTheQuarticOnBothHalves) {
    const std::pair<float, float> cases[] = {
        {0.f, 0.f},
        {0.25f, 1.f / 32.f},
        {0.5f, 0.5f},
        {0.75f, 1.f - 1.f / 32.f},
        {1.f, 1.f},
        {1.25f, 1.f - 8.f * 0.25f * 0.25f * 0.25f * 0.25f},  // falls back past the end
    };
    for (const auto& [t, e] : cases) EXPECT_FLOAT_EQ(EffectControl::quartEaseInOut(t), e) << t;
    for (int i = 0; i <= 20; ++i) {
        const float t = i / 20.f;
        EXPECT_NEAR(EffectControl::quartEaseInOut(t) + EffectControl::quartEaseInOut(1.f - t), 1.f,
                    1e-6f)
            << t;
    }
    // Flat at both ends.
    EXPECT_LT(EffectControl::quartEaseInOut(0.01f), 1e-6f);
    EXPECT_GT(EffectControl::quartEaseInOut(0.99f), 1.f - 1e-6f);
}

TEST_F(EffectControlTest, MoveWorksInWorldSpaceAndIgnoresTheNodesActiveFlag) {
    engine::Node& parent = scene.CreateNode("parent");
    parent.SetLocalPosition({10.f, 0.f, 0.f});
    parent.SetLocalScale(glm::vec3(2.f));
    engine::Node& child = parent.AddChild("child");
    child.SetLocalPosition({1.f, 1.f, 1.f});
    const glm::vec3 from = child.position();
    const glm::vec3 to{0.f, 5.f, 0.f};
    Start(EffectControl::Move(child, to, 0.5f, Counter()));
    driver.Step(15);
    ExpectNear(child.position(), glm::mix(from, to, 0.5f));
    child.SetActive(false);
    driver.Step();
    EXPECT_EQ(calls, 0);
    driver.Step(20);
    EXPECT_EQ(calls, 1);
    ExpectNear(child.position(), to, 1e-5f);
}

TEST_F(EffectControlTest, HeightAndGroundMovesShareANodeEachKeepingTheOthersAxes) {
    // MoveLocalSpecial owns the height, MoveLocalWaiter x and z after its delay; the
    // values of `to` on the other axes must be ignored by each.
    Start(EffectControl::MoveLocalSpecial(target, {100.f, 2.f, 100.f}, 0.5f));
    Start(EffectControl::MoveLocalWaiter(target, {3.f, 100.f, -3.f}, 0.5f, 0.1f));
    // Moved by someone else during the delay: the glide has to start from here.
    target.SetLocalPosition({1.f, target.localPosition().y, 1.f});
    // Each axis only ever travels between its own start and end.
    glm::vec3 low = target.localPosition();
    glm::vec3 high = low;
    for (int i = 0; i < 60; ++i) {
        driver.Step();
        low = glm::min(low, target.localPosition());
        high = glm::max(high, target.localPosition());
        if (i == 14) {
            EXPECT_NEAR(target.localPosition().y, 1.f, 1e-5f);  // half of 0.5 s
            EXPECT_GT(target.localPosition().x, 1.f);
        }
    }
    EXPECT_EQ(low, glm::vec3(1.f, 0.f, -3.f));
    EXPECT_EQ(high, glm::vec3(3.f, 2.f, 1.f));
    EXPECT_EQ(target.localPosition(), glm::vec3(3.f, 2.f, -3.f));
    EXPECT_EQ(scene.scheduler().LiveCount(), 0u);
}

TEST_F(EffectControlTest, RotateLocalZBlendsAnglesWithoutWrappingAndEndsExactlyAtTo) {
    Start(EffectControl::RotateLocalZ(target, {0.f, 0.f, 270.f}, 0.5f));
    driver.Step(14);  // advanced before placing: 15 frame times, half of 0.5 s
    // Halfway through 0..270 is 135, not the short way round to -45.
    EXPECT_NEAR(SameRotation(target.localRotation(), {0.f, 0.f, 135.f}), 1.f, 1e-5f);
    driver.Step(30);
    EXPECT_EQ(target.localRotation(), engine::Node::EulerToQuat({0.f, 0.f, 270.f}));
    EXPECT_EQ(scene.scheduler().LiveCount(), 0u);
}

TEST_F(EffectControlTest, FadeOutLowersOnlyAlphaAndCallsBackTheFrameAfterItReachedZero) {
    image.color = {0.2f, 0.4f, 0.6f, 1.f};
    Start(EffectControl::FadeOut(image, 0.5f, Counter()));
    EXPECT_NEAR(image.color.w, 1.f - 1.f / 30.f, 1e-5f);  // advanced before placing
    driver.Step(14);
    EXPECT_NEAR(image.color.w, 0.5f, 1e-5f);
    image.color.x = 1.f;  // a tint changed meanwhile is kept
    const uint64_t reached = StepUntilCalled([&] { return image.color.w == 0.f; });
    ASSERT_NE(reached, 0u);
    EXPECT_EQ(callFrame, reached + 1);
    EXPECT_EQ(image.color, glm::vec4(1.f, 0.4f, 0.6f, 0.f));
}

TEST_F(EffectControlTest, DeActiveHidesTheNodeAfterItsDelayThenCallsBackEvenOnTheOwnersNode) {
    // On the owner's own node the deactivation stops the task, but not before the
    // callback of the same step.
    for (engine::Node* node : {&target, &ownerNode}) {
        SCOPED_TRACE(node->name());
        calls = 0;
        bool inactiveAtCallback = false;
        Start(EffectControl::DeActive(*node, 0.25f,
                                      Counter([&] { inactiveAtCallback = !node->activeSelf(); })));
        driver.Step(12);  // 0.2 s
        EXPECT_TRUE(node->activeSelf());
        EXPECT_EQ(calls, 0);
        driver.Step(3);  // 0.25 s
        EXPECT_FALSE(node->activeSelf());
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(inactiveAtCallback);
        node->SetActive(true);
    }
}

TEST(EffectControlRandom, RandomShakeRangeDrawsWithinTheMagnitudeOfEitherSign) {
    engine::Random::Seed(99);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        const float v = EffectControl::RandomShakeRange(-0.3f);
        EXPECT_GE(v, -0.3f);
        EXPECT_LE(v, 0.3f);
        negative |= v < -0.15f;
        positive |= v > 0.15f;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
    EXPECT_EQ(EffectControl::RandomShakeRange(0.f), 0.f);
}

Task AwaitRealSeconds(float seconds, uint64_t& doneFrame) {
    co_await EffectControl::WaitForRealSeconds(seconds);
    doneFrame = Time::frameCount();
}

TEST_F(EffectControlTest, WaitForRealSecondsCountsUnscaledTimeFromItsFirstStep) {
    Time::SetTimeScale(0.f);
    const std::pair<float, uint64_t> cases[] = {{0.2f, 12}, {0.25f, 15}, {0.f, 0}};
    for (const auto& [seconds, frames] : cases) {
        SCOPED_TRACE(seconds);
        const uint64_t startFrame = Time::frameCount();
        uint64_t doneFrame = 0;
        const TaskHandle h = Start(AwaitRealSeconds(seconds, doneFrame));
        driver.Step(20);
        EXPECT_FALSE(owner.IsTaskRunning(h));
        EXPECT_EQ(doneFrame, startFrame + frames);
    }
}

}  // namespace
