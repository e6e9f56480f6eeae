// The fade: darkening, one middle step at full cover, clearing; on unscaled time.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Time.h"
#include "flow/FaderControl.h"
#include "platform/headless/HeadlessDriver.h"
#include "tests/flow/FlowScene.h"

namespace {

using engine::Time;
using game::FaderControl;

struct FaderTest : ::testing::Test {
    static constexpr float kHalf = 0.26f;  // s; not a whole number of frames

    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    engine::Node& node = scene.CreateNode("Fader");
    engine::Image& image = node.AddComponent<engine::Image>();
    FaderControl& fader = node.AddComponent<FaderControl>();

    struct Middle {
        int calls = 0;
        float alpha = -1.f;
        bool enabled = false;
        double at = 0.0;  // unscaled s
    };

    FaderTest() {
        image.color = {0.2f, 0.4f, 0.6f, 0.7f};
        image.SetEnabled(false);
        fader.image = &image;
        fader.durationFade = kHalf;
        scene.Awaken();
        driver.Step();  // a real frame time before the fade starts, as in play
    }
    ~FaderTest() override { Time::SetTimeScale(1.f); }

    FaderControl::Callback0 Recorder(Middle& m) {
        return [this, &m] {
            ++m.calls;
            m.alpha = image.color.w;
            m.enabled = image.enabled();
            m.at = Time::realtimeSinceStartup();
        };
    }
    // Alpha at the end of every frame until the image is disabled.
    std::vector<float> StepToEnd() {
        std::vector<float> alphas;
        for (int i = 0; i < 600 && image.enabled(); ++i) {
            driver.Step();
            alphas.push_back(image.color.w);
        }
        return alphas;
    }
};

TEST_F(FaderTest, DarkensRunsTheMiddleStepOnceAtFullCoverThenClearsAndDisablesTheImage) {
    Middle m;
    const double start = Time::realtimeSinceStartup();
    fader.Fade(Recorder(m));
    // The first step runs inside the call: the image is on and one frame's share dark.
    EXPECT_TRUE(image.enabled());
    EXPECT_NEAR(image.color.w, static_cast<float>(engine::HeadlessDriver::kStep) / kHalf, 1e-4f);
    EXPECT_EQ(m.calls, 0);

    const std::vector<float> alphas = StepToEnd();
    EXPECT_EQ(m.calls, 1);
    EXPECT_EQ(m.alpha, 1.f);
    EXPECT_TRUE(m.enabled);
    EXPECT_NEAR(m.at - start, kHalf, engine::HeadlessDriver::kStep + 1e-6);

    // Rising to full cover, then falling to clear, never leaving [0, 1].
    std::size_t peak = 0;
    while (peak < alphas.size() && alphas[peak] < 1.f) ++peak;
    ASSERT_LT(peak, alphas.size());
    for (std::size_t i = 1; i < alphas.size(); ++i) {
        if (i <= peak) {
            EXPECT_GE(alphas[i], alphas[i - 1]) << i;
        } else {
            EXPECT_LE(alphas[i], alphas[i - 1]) << i;
        }
        EXPECT_GE(alphas[i], 0.f);
        EXPECT_LE(alphas[i], 1.f);
    }
    EXPECT_NEAR(Time::realtimeSinceStartup() - start, 2 * kHalf, 2 * engine::HeadlessDriver::kStep);
    // The end: clear and off, with the scene's colour untouched.
    EXPECT_FALSE(image.enabled());
    EXPECT_EQ(image.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.f));
    driver.Step(30);
    EXPECT_EQ(m.calls, 1);
}

TEST_F(FaderTest, RunsAtFullSpeedWhileTheTimeScaleIsZero) {
    Time::SetTimeScale(0.f);
    Middle m;
    const double start = Time::realtimeSinceStartup();
    fader.Fade(Recorder(m));
    StepToEnd();
    EXPECT_EQ(m.calls, 1);
    EXPECT_NEAR(m.at - start, kHalf, engine::HeadlessDriver::kStep + 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup() - start, 2 * kHalf, 2 * engine::HeadlessDriver::kStep);
    EXPECT_FALSE(image.enabled());
    EXPECT_EQ(image.color.w, 0.f);
}

TEST_F(FaderTest, AnEmptyMiddleStepIsSkippedAndTheFadeStillCompletes) {
    fader.Fade(nullptr);
    const std::vector<float> alphas = StepToEnd();
    EXPECT_FALSE(image.enabled());
    EXPECT_EQ(image.color.w, 0.f);
    EXPECT_GT(alphas.size(), 20u);
}

TEST_F(FaderTest, OverlappingFadesEachRunTheirOwnMiddleStepOnceUnderAFullyOpaqueImage) {
    // The second starts while the first darkens, or while it clears: then its middle step
    // comes after the first has ended.
    for (const int framesBetween : {5, 24}) {
        SCOPED_TRACE(framesBetween);
        Middle first, second;
        fader.Fade(Recorder(first));
        driver.Step(framesBetween);
        fader.Fade(Recorder(second));
        bool offBeforeTheLast = false;
        for (int i = 0; i < 600 && image.enabled(); ++i) {
            driver.Step();
            offBeforeTheLast = offBeforeTheLast || (!image.enabled() && second.calls == 0);
        }
        EXPECT_FALSE(offBeforeTheLast) << "the image went off with a middle step to come";
        driver.Step(60);
        EXPECT_EQ(first.calls, 1);
        EXPECT_EQ(second.calls, 1);
        EXPECT_LT(first.at, second.at);
        for (const Middle* m : {&first, &second}) {
            EXPECT_TRUE(m->enabled);
            EXPECT_EQ(m->alpha, 1.f);
        }
        // The last to end switches the image off and leaves it clear.
        EXPECT_FALSE(image.enabled());
        EXPECT_EQ(image.color.w, 0.f);
    }
}

// --- the screen root's fader: which of two requests is taken

using Overlap = FaderControl::Overlap;

struct SecondRequest {
    const char* name;
    Overlap first;
    Overlap second;
    int framesBetween;  // 0: the same frame; the fade's half is 17 frames at 60 per second
    bool secondRuns;
    friend void PrintTo(const SecondRequest& r, std::ostream* os) { *os << r.name; }
};

class FadeMainTest : public ::testing::TestWithParam<SecondRequest> {};

TEST_P(FadeMainTest, ASecondRequestIsRefusedOnlyWhileAScreenChangeIsOnItsWayToFullCover) {
    const SecondRequest c = GetParam();
    game::test::FlowScene flow;
    std::vector<std::string> ran;
    FaderControl::FadeMain([&] { ran.push_back("first"); }, c.first);
    flow.driver.Step(c.framesBetween);
    FaderControl::FadeMain([&] { ran.push_back("second"); }, c.second);
    flow.FinishFade();
    flow.driver.Step(60);
    const std::vector<std::string> expected = c.secondRuns
                                                  ? std::vector<std::string>{"first", "second"}
                                                  : std::vector<std::string>{"first"};
    EXPECT_EQ(ran, expected);
    EXPECT_FALSE(flow.fader().image->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Fader, FadeMainTest,
    ::testing::Values(
        // Two quick taps: the second change is meant for a screen the first is leaving.
        SecondRequest{"ChangeThenChangeInOneFrame", Overlap::Refuse, Overlap::Refuse, 0, false},
        SecondRequest{"ChangeThenChangeWhileDarkening", Overlap::Refuse, Overlap::Refuse, 10,
                      false},
        // The first change's screen is up under the clearing cover and takes requests.
        SecondRequest{"ChangeThenChangeWhileClearing", Overlap::Refuse, Overlap::Refuse, 20, true},
        // A middle step that checks for itself is never refused, and never refuses others.
        SecondRequest{"ChangeThenSelfCheckedWhileDarkening", Overlap::Refuse, Overlap::Allow, 10,
                      true},
        SecondRequest{"SelfCheckedThenChangeWhileDarkening", Overlap::Allow, Overlap::Refuse, 10,
                      true},
        SecondRequest{"SelfCheckedTwiceInOneFrame", Overlap::Allow, Overlap::Allow, 0, true}),
    [](const ::testing::TestParamInfo<SecondRequest>& info) {
        return std::string(info.param.name);
    });

}  // namespace
