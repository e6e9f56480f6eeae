// The match line (points, 0.6 s display, pause) and the burst pool and fragment flights.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Scene.h"
#include "engine/services/Random.h"
#include "engine/tasks/Time.h"
#include "flow/MainObjControl.h"
#include "platform/headless/HeadlessDriver.h"
#include "presentation/BoomControl.h"
#include "presentation/LineControl.h"
#include "presentation/OrangeMest.h"

namespace game {
namespace {

using engine::Time;

// Exercises the line that marks a matched pair and the bursts that replace removed tiles, by
// stepping a headless scene frame by frame and reading the state of its nodes. The line fixture
// calls SetLine and then checks the drawn points and when the node hides. The burst fixture
// supplies a prefab builder, so ShowBoom either clones through it or takes a node from listBoom,
// and the tests follow the fragments until their burst returns to that pool. Frame counts matter
// throughout: a step is a sixtieth of a second, and the expected values are worked out from it.
constexpr double kFrame = engine::HeadlessDriver::kStep;

// Copies out the whole list, so comparing it with an expected vector checks the number of points
// as well as their values and order.
std::vector<glm::vec3> Points(const engine::LineRenderer& line) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < line.positionCount(); ++i) out.push_back(line.GetPosition(i));
    return out;
}

// ---------------------------------------------------------------------------- line

struct LineTest : ::testing::Test {
    // Members initialise in declaration order, and the driver and the references below are all
    // built from the scene, so it has to stay first.
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    engine::Node& lineNode = scene.CreateNode("line");
    engine::LineRenderer& renderer = lineNode.AddComponent<engine::LineRenderer>();
    LineControl& control = lineNode.AddComponent<LineControl>();

    LineTest() {
        control.line = &renderer;
        // Starting inactive means that a later activeSelf() of true can only come from SetLine
        // showing the node itself.
        lineNode.SetActive(false);  // hidden while no pair has been matched
        scene.Awaken();
    }
};

struct LineCase {
    const char* what;
    std::array<glm::vec3, 4> in;
    std::vector<glm::vec3> drawn;
};

// A to D are corners of a rectangle 5 long in z and 3 wide in x, so A, B, C, D in order makes a
// path with its two turns at B and C.
const glm::vec3 A{1.f, 0.f, 2.f};
const glm::vec3 B{1.f, 0.f, 7.f};
const glm::vec3 C{4.f, 0.f, 7.f};
const glm::vec3 D{4.f, 0.f, 2.f};
const glm::vec3 ANearly = A + glm::vec3(5e-6f, 0.f, 0.f);  // squared distance 2.5e-11

// A path counts as straight only when its first three points coincide, within a tolerance. One
// repeated pair is not enough: A, A, C, C still draws four points, duplicates included.
const LineCase kLineCases[] = {
    {"straight: the first three points coincide", {A, A, A, B}, {A, B}},
    {"straight within the equality tolerance", {A, ANearly, A, B}, {A, B}},
    {"one turn, the first two points repeated", {A, A, B, C}, {A, A, B, C}},
    {"one turn, the middle two points repeated", {A, B, B, C}, {A, B, B, C}},
    {"two turns", {A, B, C, D}, {A, B, C, D}},
    {"first two equal, third apart: not straight", {A, A, C, C}, {A, A, C, C}},
};

// No frame is stepped between cases, so the hide timer cannot interfere, and the one renderer has
// to take on a new set of points with each call.
TEST_F(LineTest, DrawsTwoPointsForAStraightPathAndAllFourOtherwise) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.what);
        control.SetLine(c.in[0], c.in[1], c.in[2], c.in[3]);
        EXPECT_TRUE(lineNode.activeSelf());
        EXPECT_EQ(Points(renderer), c.drawn);
    }
}

TEST_F(LineTest, HidesSixTenthsOfASecondAfterTheFirstOfTwoQuickLines) {
    driver.Step();
    control.SetLine(A, A, A, B);
    // 18 frames pass here and 17 more after the second line, 35 in all. The next step is the 36th,
    // which is 0.6 s after the first call, so a second call replaces the points but does not
    // extend the display.
    driver.StepSeconds(0.3);
    control.SetLine(A, B, C, D);
    EXPECT_EQ(Points(renderer), (std::vector<glm::vec3>{A, B, C, D}));
    driver.Step(17);  // 0.6 s after the first line less one frame
    EXPECT_TRUE(lineNode.activeSelf());
    driver.Step();
    EXPECT_FALSE(lineNode.activeSelf());
    // The second line's timer went with the node: nothing shows it again.
    driver.StepSeconds(1.0);
    EXPECT_FALSE(lineNode.activeSelf());
    // Hiding must also drop the second call's pending timer, which would otherwise still be due at
    // 0.9 s. A live count of zero shows that no task is left behind.
    EXPECT_EQ(scene.scheduler().LiveCount(), 0u);
}

TEST_F(LineTest, StaysWhileTheGameIsPausedAndHidesOnceTimeRunsAgain) {
    control.SetLine(A, B, C, D);
    driver.StepSeconds(0.3);
    Time::SetTimeScale(0.f);
    // Only 0.3 s of display remains, so a timer running on unscaled time would have hidden the
    // line long before these 5 s are over.
    driver.StepSeconds(5.0);
    EXPECT_TRUE(lineNode.activeSelf());
    Time::SetTimeScale(1.f);
    driver.StepSeconds(0.3);
    EXPECT_FALSE(lineNode.activeSelf());
}

// ---------------------------------------------------------------------------- burst

// A burst template like the scene's: a root with its OrangeMest and nine fragment nodes,
// every fragment renderer pointing at one shared template material.
struct BurstTest : ::testing::Test {
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    engine::Material templateMaterial{engine::Shader::Find("Unlit/Texture")};
    engine::Texture faceA{"a", 1, 1, {}};
    engine::Texture faceB{"b", 1, 1, {}};
    int clones = 0;
    engine::Node& boardNode = scene.CreateNode("board");
    MainObjControl& root = boardNode.AddComponent<MainObjControl>();
    BoomControl& boom = boardNode.AddComponent<BoomControl>();

    // Tuning for the tests below; each test overrides what it is about.
    float unit = 0.2f;
    float duration = 1.2f;
    float speedRange = 0.f;
    // Equal bounds leave a random draw only one possible result, so height and time are fixed
    // unless a test widens them.
    float heightMin = 1.f, heightMax = 1.f;
    float timeMin = 0.5f, timeMax = 0.5f;

    BurstTest() {
        root.boomControl = &boom;
        // The builder reads the fixture's tuning fields when it runs, so a test must set them
        // before the ShowBoom call that clones. A burst reused from the pool does not pass through
        // here and is not retuned.
        boom.boomPrefab.build = [this](engine::Node& parent) -> engine::Node& {
            // Counts the times the pool could not supply a burst.
            ++clones;
            engine::Node& n = parent.AddChild("boom");
            // The burst's layout plane faces the camera above the board.
            n.SetLocalEulerAngles({90.f, 0.f, 0.f});
            auto& mest = n.AddComponent<OrangeMest>();
            for (int k = 0; k < OrangeMest::kFragments; ++k) {
                engine::Node& piece = n.AddChild("piece");
                auto& render = piece.AddComponent<engine::MeshRenderer>();
                render.material = &templateMaterial;
                mest.listTrans[static_cast<std::size_t>(k)] = &piece;
                mest.listRender[static_cast<std::size_t>(k)] = &render;
            }
            mest.unit = unit;
            mest.duration = duration;
            mest.speedRange = speedRange;
            mest.JumpHeightMin = heightMin;
            mest.jumpHeightMax = heightMax;
            mest.JumpTimeMin = timeMin;
            mest.JumpTimeMax = timeMax;
            return n;
        };
        scene.Awaken();
    }

    // The burst at `pos` among the scene root's children.
    engine::Node* BurstAt(const glm::vec3& pos) {
        for (std::size_t i = 0; i < scene.root().childCount(); ++i) {
            engine::Node& n = scene.root().child(i);
            // The activeSelf() check keeps a burst waiting in the pool from matching, and the
            // OrangeMest check rules out other root children such as the board. With no match the
            // result is null.
            if (n.GetComponent<OrangeMest>() && n.activeSelf() &&
                glm::all(glm::equal(n.position(), pos, 1e-5f))) {
                return &n;
            }
        }
        return nullptr;
    }

    // With the default duration this is 1.44 s plus a frame. 1.44 s is 86.4 frames, so the return
    // happens on the 87th, and the extra frame makes sure that it is reached.
    double ReturnTime() const { return 1.2 * duration + kFrame; }
};

TEST_F(BurstTest, FirstRemovalClonesTwoAndLaterOnesReuseTheMostRecentlyReturnedFirst) {
    const glm::vec3 p1{1.f, 0.f, 1.f}, p2{2.f, 0.f, 2.f}, p3{3.f, 0.f, 3.f}, p4{4.f, 0.f, 4.f};
    boom.ShowBoom(p1, p2, &faceA);
    EXPECT_EQ(clones, 2);
    engine::Node* first = BurstAt(p1);
    engine::Node* second = BurstAt(p2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(boom.listBoom.empty());  // clones join the pool only when they return

    // A burst outlives its 1.2 s flight by a fifth: back after 1.44 s, the 87th frame.
    driver.Step(86);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(boom.listBoom.empty());
    driver.Step();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    // Bursts return in the order they were shown. The next call takes from the back of the list,
    // so p3 gets the second burst and p4 the first.
    EXPECT_EQ(boom.listBoom, (std::vector<engine::Node*>{first, second}));

    boom.ShowBoom(p3, p4, &faceB);
    EXPECT_EQ(clones, 2);
    EXPECT_EQ(BurstAt(p3), second);
    EXPECT_EQ(BurstAt(p4), first);
    EXPECT_TRUE(boom.listBoom.empty());
}

TEST_F(BurstTest, PoolGrowsToTheMostBurstsAliveAtOnceAndThenClonesNoMore) {
    boom.ShowBoom({1.f, 0.f, 1.f}, {2.f, 0.f, 2.f}, &faceA);
    driver.StepSeconds(0.3);
    boom.ShowBoom({3.f, 0.f, 3.f}, {4.f, 0.f, 4.f}, &faceB);  // the first two still fly
    EXPECT_EQ(clones, 4);
    driver.StepSeconds(ReturnTime());
    EXPECT_EQ(boom.listBoom.size(), 4u);
    // The rounds below need exactly the four pooled bursts each time, so an unchanged capacity
    // shows that taking and returning them never makes the list reallocate.
    const std::size_t capacity = boom.listBoom.capacity();
    for (int round = 0; round < 5; ++round) {
        boom.ShowBoom({1.f, 0.f, 1.f}, {2.f, 0.f, 2.f}, &faceA);
        boom.ShowBoom({3.f, 0.f, 3.f}, {4.f, 0.f, 4.f}, &faceB);
        driver.StepSeconds(ReturnTime());
    }
    EXPECT_EQ(clones, 4);
    EXPECT_EQ(boom.listBoom.size(), 4u);
    EXPECT_EQ(boom.listBoom.capacity(), capacity);
}

TEST_F(BurstTest, FragmentsStartInAThreeByThreeGridAtFullScaleAndShrinkLinearly) {
    speedRange = 2.f;  // sideways drift must leave the world height alone
    const glm::vec3 pos{1.f, 0.5f, -2.f};
    boom.ShowBoom(pos, pos + glm::vec3(3.f, 0.f, 0.f), &faceA);  // before any frame: dt = 0
    engine::Node* burst = BurstAt(pos);
    ASSERT_NE(burst, nullptr);
    auto* mest = burst->GetComponent<OrangeMest>();
    for (int k = 0; k < OrangeMest::kFragments; ++k) {
        SCOPED_TRACE(k);
        const engine::Node& piece = *mest->listTrans[static_cast<std::size_t>(k)];
        const glm::vec3 p = piece.localPosition();
        // Columns come from k % 3 and rows from the integer division k / 3. With unit 0.2, k = 5
        // lands at x = 0.2, y = 0, and k = 4 is the centre.
        EXPECT_FLOAT_EQ(p.x, -unit + static_cast<float>(k % 3) * unit);
        EXPECT_FLOAT_EQ(p.y, -unit + static_cast<float>(k / 3) * unit);
        EXPECT_LE(std::abs(p.z), 0.02f);
        EXPECT_EQ(piece.localScale(), glm::vec3(1.f));
    }
    const float startHeight = mest->listTrans[4]->position().y;

    // 1.2 s of flight is 72 frames.
    driver.Step(18);
    // Scale is one minus the share of the flight flown: 18 of 72 frames leaves 0.75, 36 leaves 0.5
    // and 72 leaves 0.
    EXPECT_NEAR(mest->listTrans[0]->localScale().x, 0.75f, 1e-4f);
    driver.Step(18);
    for (engine::Node* piece : mest->listTrans) {
        EXPECT_NEAR(piece->localScale().x, 0.5f, 1e-4f);
        EXPECT_NEAR(piece->localScale().y, 0.5f, 1e-4f);
        EXPECT_NEAR(piece->localScale().z, 0.5f, 1e-4f);
    }
    // Drift moves along local x and the arc along local y, which are world x and z here, so
    // neither may change the world height.
    EXPECT_FLOAT_EQ(mest->listTrans[4]->position().y, startHeight);
    driver.Step(36);
    for (engine::Node* piece : mest->listTrans) EXPECT_NEAR(piece->localScale().x, 0.f, 1e-4f);
}

TEST_F(BurstTest, ArcOfHeightOneReachedAtHalfASecondPeaksThenComesBackAlongWorldZ) {
    const glm::vec3 pos{0.f, 0.f, 0.f};
    boom.ShowBoom(pos, {5.f, 0.f, 0.f}, &faceA);
    auto* mest = BurstAt(pos)->GetComponent<OrangeMest>();
    engine::Node& piece = *mest->listTrans[2];
    const glm::vec3 start = piece.position();

    // Per-frame steps trail the exact parabola by a couple of frames' worth of speed.
    driver.StepSeconds(0.5);
    // Moving each frame by the speed at that frame's end sums to about 0.967 after 30 frames and
    // -0.067 after 60. The tolerances of 0.05 and 0.08 leave just enough room for that lag.
    EXPECT_NEAR(piece.position().z - start.z, 1.f, 0.05f);
    EXPECT_FLOAT_EQ(piece.position().x, start.x);
    EXPECT_FLOAT_EQ(piece.position().y, start.y);
    driver.StepSeconds(0.5);
    EXPECT_NEAR(piece.position().z - start.z, 0.f, 0.08f);
}

TEST_F(BurstTest, SpeedAlongTheArcFallsLinearlyFromTwiceHeightOverTime) {
    // The speed is 2 * height / time * (1 - t / time), so it is zero at the peak and its integral
    // up to there is the height. For t = 0.25, height 3 and time 1 that is 6 * 0.75 = 4.5.
    EXPECT_FLOAT_EQ(OrangeMest::GetSpeedZ(0.f, 1.f, 0.5f), 4.f);
    EXPECT_FLOAT_EQ(OrangeMest::GetSpeedZ(0.5f, 1.f, 0.5f), 0.f);
    EXPECT_FLOAT_EQ(OrangeMest::GetSpeedZ(1.f, 1.f, 0.5f), -4.f);
    EXPECT_FLOAT_EQ(OrangeMest::GetSpeedZ(0.25f, 3.f, 1.f), 4.5f);
}

TEST_F(BurstTest, EachFlightDrawsDriftThenHeightThenTimeAfterTheFragmentsDepth) {
    speedRange = 3.f;
    heightMin = 0.2f, heightMax = 0.6f;
    timeMin = 0.1f, timeMax = 0.4f;
    const glm::vec3 pos{0.f, 0.f, 0.f};
    driver.Step();  // so the flight's first step already moves by a frame
    engine::Random::Seed(77);
    boom.ShowBoom(pos, {5.f, 0.f, 0.f}, &faceA);

    // Seeding again replays the same sequence. The draws below must stay separate statements in
    // this order, because they have to match the first four that ShowBoom causes, which belong to
    // fragment 0 of the first burst.
    engine::Random::Seed(77);
    const float depth = engine::Random::Range(-0.02f, 0.02f);
    const float drift = engine::Random::Range(-speedRange, speedRange);
    const float height = engine::Random::Range(heightMin, heightMax);
    const float time = engine::Random::Range(timeMin, timeMax);

    auto* mest = BurstAt(pos)->GetComponent<OrangeMest>();
    const engine::Node& piece = *mest->listTrans[0];
    const float dt = static_cast<float>(kFrame);
    const glm::vec3 laidOut{-unit, -unit, depth};
    const glm::vec3 placed = glm::vec3(piece.WorldMatrix() * glm::vec4(0, 0, 0, 1));
    // Passing the laid-out cell through the parent's matrix gives its world position, so the
    // differences below contain only the first step's movement.
    const glm::vec3 home = glm::vec3(piece.parent()->WorldMatrix() * glm::vec4(laidOut, 1.f));
    EXPECT_NEAR(placed.x - home.x, drift * dt, 1e-5f);
    EXPECT_NEAR(placed.y - home.y, 0.f, 1e-5f);
    // The first step uses the speed at time dt, not at zero, so elapsed time advances before the
    // fragment moves.
    EXPECT_NEAR(placed.z - home.z, dt * OrangeMest::GetSpeedZ(dt, height, time), 1e-5f);
}

TEST_F(BurstTest, EveryFragmentShowsThePictureThroughItsOwnMaterial) {
    boom.ShowBoom({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, &faceA);
    boom.ShowBoom({2.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, &faceB);
    std::vector<const engine::Material*> seen;
    for (const auto& [pos, face] :
         {std::pair{glm::vec3(0.f), &faceA}, std::pair{glm::vec3(3.f, 0.f, 0.f), &faceB}}) {
        auto* mest = BurstAt(pos)->GetComponent<OrangeMest>();
        for (engine::MeshRenderer* render : mest->listRender) {
            ASSERT_NE(render->material, nullptr);
            EXPECT_EQ(render->material->GetTexture("_MainTex"), face);
            EXPECT_EQ(render->material->shader(), templateMaterial.shader());
            seen.push_back(render->material);
        }
    }
    // Sorting puts equal pointers side by side, so adjacent_find would reveal a material shared
    // between any of the 18 fragments gathered from the two bursts.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    // The picture must go onto the fragments' own materials. Writing it to the shared template
    // would change what later clones start from.
    EXPECT_EQ(templateMaterial.GetTexture("_MainTex"), nullptr);
}

TEST_F(BurstTest, FragmentsWithoutATemplateMaterialGetAnUnlitTextureOne) {
    engine::Node& n = scene.CreateNode("bare");
    auto& mest = n.AddComponent<OrangeMest>();
    engine::MeshRenderer& render = n.AddChild("piece").AddComponent<engine::MeshRenderer>();
    mest.listRender[0] = &render;
    // The fixture has already awakened the scene, so this second call is for the node added since.
    // Only the first renderer slot is filled.
    scene.Awaken();
    ASSERT_NE(render.material, nullptr);
    EXPECT_EQ(render.material->shader(), engine::Shader::Find("Unlit/Texture"));
}

TEST_F(BurstTest, PauseFreezesTheFragmentsAndKeepsTheBurstOutOfThePool) {
    speedRange = 2.f;
    const glm::vec3 pos{0.f, 0.f, 0.f};
    boom.ShowBoom(pos, {5.f, 0.f, 0.f}, &faceA);
    engine::Node* burst = BurstAt(pos);
    auto* mest = burst->GetComponent<OrangeMest>();
    driver.StepSeconds(0.2);
    Time::SetTimeScale(0.f);
    driver.Step();  // the frame that reads the new scale
    std::vector<glm::vec3> where, size;
    for (engine::Node* piece : mest->listTrans) {
        where.push_back(piece->position());
        size.push_back(piece->localScale());
    }
    driver.StepSeconds(10.0);
    for (std::size_t k = 0; k < where.size(); ++k) {
        // Exact equality is intended: with time stopped, a fragment must not move or shrink even
        // by a rounding error.
        EXPECT_EQ(mest->listTrans[k]->position(), where[k]);
        EXPECT_EQ(mest->listTrans[k]->localScale(), size[k]);
    }
    EXPECT_TRUE(burst->activeSelf());
    EXPECT_TRUE(boom.listBoom.empty());
    Time::SetTimeScale(1.f);
    // A full return time is more than enough, since 0.2 s of the flight had already passed before
    // the pause. Both bursts of the pair must then be in the pool.
    driver.StepSeconds(ReturnTime());
    EXPECT_FALSE(burst->activeSelf());
    EXPECT_EQ(boom.listBoom.size(), 2u);
}

}  // namespace
}  // namespace game
