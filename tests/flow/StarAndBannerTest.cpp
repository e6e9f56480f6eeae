// A win screen star slot growing in, and the level banner's unfold, hold and fold before it
// lets the tiles in.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/tasks/Time.h"
#include "flow/LevelShowScript.h"
#include "flow/StarControl.h"
#include "platform/headless/HeadlessDriver.h"
#include "tests/flow/FlowScene.h"

namespace {

using engine::Time;
using game::MainState;
using game::Settings;

// Steps two timed animations frame by frame and checks their size against the clock. The star test
// needs only a small scene of its own, while the banner test uses the full flow scene, because a
// finished banner starts the tiles' entry and so leads to the gate opening. Time limits are given
// in multiples of this frame length, since a phase can end only on a frame.
constexpr double kFrame = engine::HeadlessDriver::kStep;

TEST(StarControl, ShowingAStarRestartsItsGrowthFromNothingToFullSizeInPointEightSeconds) {
    engine::Scene scene;
    engine::HeadlessDriver driver(scene);
    engine::Node& slot = scene.CreateNode("Slot");
    game::StarControl& star = slot.AddComponent<game::StarControl>();
    engine::Node& picture = slot.AddChild("Star");
    star.starObj = &picture;
    scene.Awaken();
    driver.Step();

    // The second round begins with a fully grown star, so it fails if showing the star merely
    // continues from the old size.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first show" : "shown again");
        star.SetActive(false);
        EXPECT_FALSE(picture.activeSelf());
        star.SetActive(true);
        EXPECT_TRUE(picture.activeSelf());
        EXPECT_LT(picture.localScale().x, 0.01f);
        driver.StepSeconds(0.4);
        EXPECT_NEAR(picture.localScale().x, 0.5f, 0.1f);  // eased: half way at half time
        // Brings the total to 0.9 seconds, just past the 0.8 the growth takes.
        driver.StepSeconds(0.5);
        EXPECT_NEAR(picture.localScale().x, 1.f, 0.01f);
        EXPECT_EQ(picture.localScale().x, picture.localScale().y);
        EXPECT_EQ(picture.localScale().y, picture.localScale().z);
    }
}

TEST(LevelShow, UnfoldsHoldsAndFoldsOnScaledTimeThenStartsTheEntryAnimationAndHides) {
    game::test::FlowScene flow;
    Settings::SetLevel(12);
    flow.canvas->Reset(true);
    // Lets the reset's own entry animation finish, so that it cannot open the gate or move the
    // entry pattern on during the banner's show.
    flow.WaitForGate();

    engine::Node& node = flow.canvas->node()->AddChild("LevelBanner");
    game::LevelShowScript& banner = node.AddComponent<game::LevelShowScript>();
    banner.lvText = &node.AddChild("Number").AddComponent<engine::Text>();
    banner.duration = 0.25f;
    // The banner was added after the scene had started, so the scene is awakened again to take it
    // in.
    flow.scene.Awaken();

    banner.Reset();
    EXPECT_TRUE(node.activeSelf());
    EXPECT_EQ(node.localScale(), glm::vec3(1.f, 0.f, 1.f));
    // Closed by hand, so that the wait at the end succeeds only if the banner's entry animation
    // opens it again.
    MainState::allowButton = false;
    const int typeMove = Settings::GetTypeMove();

    const double start = Time::realtimeSinceStartup();
    banner.StartAnim(0.5f, 12);
    EXPECT_EQ(banner.lvText->text, "12");
    struct Sample {
        double t;
        float height;
    };
    std::vector<Sample> samples;
    double hiddenAt = 0.0;
    // Runs for at most five seconds, well over the expected 1.8; hiddenAt stays 0 until the banner
    // hides.
    for (int i = 0; i < 60 * 5 && hiddenAt == 0.0; ++i) {
        flow.driver.Step();
        if (!node.activeSelf()) {
            hiddenAt = Time::realtimeSinceStartup() - start;
            break;
        }
        samples.push_back({Time::realtimeSinceStartup() - start, node.localScale().y});
        EXPECT_EQ(node.localScale().x, 1.f);
        EXPECT_EQ(node.localScale().z, 1.f);
    }
    ASSERT_NE(hiddenAt, 0.0);
    EXPECT_EQ(Settings::GetTypeMove(), typeMove + 1);
    // The whole show: wait, unfold, hold, fold, the flat pause.
    EXPECT_NEAR(hiddenAt, 0.5 + 0.25 + 0.6 + 0.25 + 0.2, 5 * kFrame);

    float highest = 0.f;
    double firstFull = 0.0;
    for (const Sample& s : samples) {
        if (s.t < 0.5 - 1e-6) {
            EXPECT_EQ(s.height, 0.f) << s.t;
        }
        highest = std::max(highest, s.height);
        if (firstFull == 0.0 && s.height >= 1.f) firstFull = s.t;
    }
    // Unfolds to full height in `duration`, overshooting by at most one frame's share.
    EXPECT_NEAR(firstFull, 0.75, 2 * kFrame);
    EXPECT_GE(highest, 1.f);
    // At 60 frames a second, one frame adds (1/60) / 0.25, about 0.067, so the height may reach
    // roughly 1.067 before it is held.
    EXPECT_LE(highest, 1.f + static_cast<float>(kFrame) / 0.25f + 1e-4f);
    EXPECT_EQ(samples.back().height, 0.f);
    // The tiles come in again, and with them the gate opens.
    flow.WaitForGate();
}

}  // namespace
