// Component lifecycle order, activity propagation, templates and node transforms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/scene/Scene.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

// Checks the order of component callbacks, how activity passes down the tree, instantiation from a
// template, transform arithmetic and hierarchy rules. The lifecycle tests attach Recorder
// components, which append "tag.Callback" strings through g_log to the running fixture's log, so
// one comparison of vectors checks both which callbacks ran and in what order. A Recorder
// therefore needs a live SceneLifecycleTest before any of its callbacks run. The transform and
// hierarchy tests build a plain scene with no driver or Recorder, and Near compares their vectors.
std::vector<std::string>* g_log = nullptr;

struct Recorder : engine::Component {
    std::string tag;
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    void Awake() override { g_log->push_back(tag + ".Awake"); }
    void OnEnable() override { g_log->push_back(tag + ".OnEnable"); }
    void Start() override { g_log->push_back(tag + ".Start"); }
    void Update() override { g_log->push_back(tag + ".Update"); }
    void OnDisable() override { g_log->push_back(tag + ".OnDisable"); }
};

struct SceneLifecycleTest : ::testing::Test {
    std::vector<std::string> log;
    engine::Scene scene;
    // Declared after scene because it is built from it, so it is also destroyed first. g_log is
    // cleared even earlier, in the destructor body, so no callback may log while the scene is torn
    // down.
    engine::HeadlessDriver driver{scene};
    SceneLifecycleTest() { g_log = &log; }
    ~SceneLifecycleTest() override { g_log = nullptr; }
};

TEST_F(SceneLifecycleTest, EveryAwakeRunsBeforeAnyStartAndStartBeforeTheFirstUpdate) {
    engine::Node& a = scene.CreateNode("a");
    a.AddComponent<Recorder>("a");
    engine::Node& b = scene.CreateNode("b");
    b.AddComponent<Recorder>("b");
    scene.Awaken();
    // Two frames show that Start runs once, and that all Starts finish before the first Update
    // instead of alternating node by node.
    driver.Step(2);
    EXPECT_EQ(
        log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                       "b.Start", "a.Update", "b.Update", "a.Update", "b.Update"}));
}

TEST_F(SceneLifecycleTest, InactiveNodesAwakeButNeitherEnableNorUpdateUntilActivated) {
    engine::Node& parent = scene.CreateNode("parent");
    // Done before the child gets its component, so Awaken meets a child that is active itself but
    // inactive through its parent.
    parent.SetActive(false);
    engine::Node& child = parent.AddChild("child");
    child.AddComponent<Recorder>("c");
    scene.Awaken();
    driver.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake"}));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    parent.SetActive(true);
    driver.Step();
    // The frame stepped after this must add nothing: OnDisable is the last entry, with no second
    // Update.
    parent.SetActive(false);
    driver.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update",
                                             "c.OnDisable"}));
}

TEST_F(SceneLifecycleTest, DisabledComponentSkipsUpdateButItsNodeStaysActive) {
    engine::Node& n = scene.CreateNode("n");
    Recorder& r = n.AddComponent<Recorder>("r");
    scene.Awaken();
    driver.Step();
    r.SetEnabled(false);
    driver.Step();
    // No frame follows, so the final OnEnable has to come from SetEnabled itself and not from the
    // next Step.
    r.SetEnabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                             "r.OnDisable", "r.OnEnable"}));
}

TEST_F(SceneLifecycleTest, InstantiatedTemplateIsAwakenedAtItsWorldPose) {
    engine::Template t{[](engine::Node& parent) -> engine::Node& {
        engine::Node& n = parent.AddChild("clone");
        n.AddComponent<Recorder>("clone");
        n.AddChild("face");
        return n;
    }};
    // The test calls neither Awaken nor Step, so Awake and OnEnable come from Instantiate. Start
    // is absent from the log because it waits for a frame.
    engine::Node& n = scene.Instantiate(t, {1.f, 2.f, 3.f}, glm::identity<glm::quat>());
    EXPECT_EQ(n.parent(), &scene.root());
    EXPECT_EQ(n.position(), glm::vec3(1.f, 2.f, 3.f));
    ASSERT_EQ(n.childCount(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"clone.Awake", "clone.OnEnable"}));
}

bool Near(const glm::vec3& a, const glm::vec3& b) {
    // The tolerance is absolute and applies to each component separately: 0.24 against 0.24005
    // passes, while a single component off by 0.001 fails the whole vector.
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST(NodeTransform, EulerAnglesApplyZThenXThenY) {
    // Pitching down 90 degrees turns the local up axis onto the world's forward.
    const glm::quat pitch = engine::Node::EulerToQuat({90.f, 0.f, 0.f});
    EXPECT_TRUE(Near(pitch * glm::vec3(0.f, 1.f, 0.f), {0.f, 0.f, 1.f}));
    // With y = 90 and z = 90: z turns x onto y, x leaves it, y keeps it.
    const glm::quat q = engine::Node::EulerToQuat({0.f, 90.f, 90.f});
    EXPECT_TRUE(Near(q * glm::vec3(1.f, 0.f, 0.f), {0.f, 1.f, 0.f}));
    // The x angle stays well away from 90 degrees, where different y and z pairs describe the same
    // rotation and a round trip could return another triple.
    EXPECT_TRUE(Near(engine::Node::QuatToEuler(engine::Node::EulerToQuat({30.f, 40.f, 50.f})),
                     {30.f, 40.f, 50.f}));
}

TEST(NodeTransform, WorldPoseFollowsParentsAndSurvivesReparenting) {
    engine::Scene scene;
    engine::Node& board = scene.CreateNode("board");
    board.SetLocalPosition({10.f, 0.f, 0.f});
    board.SetLocalScale({2.f, 2.f, 2.f});
    engine::Node& tile = scene.CreateNode("tile");
    tile.SetPosition({11.f, 1.f, 0.f});
    tile.SetEulerAngles({-90.f, 0.f, 0.f});
    tile.SetLocalScale({0.48f, 0.48f, 0.15f});

    // Passing true keeps the world pose, so the local values are recomputed against the board: (11
    // - 10) / 2 = 0.5 for x, 1 / 2 = 0.5 for y, and scales 0.48 / 2 = 0.24 and 0.15 / 2 = 0.075.
    tile.SetParent(&board, true);
    EXPECT_TRUE(Near(tile.position(), {11.f, 1.f, 0.f}));
    EXPECT_TRUE(Near(tile.localPosition(), {0.5f, 0.5f, 0.f}));
    EXPECT_TRUE(Near(tile.localScale(), {0.24f, 0.24f, 0.075f}));
    EXPECT_TRUE(Near(tile.lossyScale(), {0.48f, 0.48f, 0.15f}));

    // Only the parent moves; the tile keeps its local 0.5, so its world x becomes 0 + 2 * 0.5 = 1.
    board.SetLocalPosition({0.f, 0.f, 0.f});
    EXPECT_TRUE(Near(tile.position(), {1.f, 1.f, 0.f}));
}

TEST(NodeHierarchy, ANodeIsNeverMovedUnderItselfOrOneOfItsDescendants) {
    engine::Scene scene;
    engine::Node& board = scene.CreateNode("board");
    engine::Node& row = board.AddChild("row");
    engine::Node& tile = row.AddChild("tile");
    // Each target would close a loop of parents: the node itself, its child and its grandchild.
    // The call is refused quietly, and the board stays under the root.
    for (engine::Node* target : {&board, &row, &tile}) {
        board.SetParent(target);
        EXPECT_EQ(board.parent(), &scene.root());
    }
    EXPECT_EQ(tile.parent(), &row);
    // The refused move leaves a tree whose world pose can still be worked out.
    tile.SetLocalPosition({1.f, 0.f, 0.f});
    EXPECT_TRUE(Near(tile.position(), {1.f, 0.f, 0.f}));
    // A move elsewhere in the tree still happens.
    tile.SetParent(&board);
    EXPECT_EQ(tile.parent(), &board);
}

TEST(NodeHierarchy, FindActiveReturnsTheFirstNodeOfThatNameThatIsActiveInTheHierarchy) {
    engine::Scene scene;
    engine::Node& screens = scene.CreateNode("screens");
    engine::Node& hidden = screens.AddChild("hidden");
    hidden.AddChild("PlayButton");
    hidden.SetActive(false);
    engine::Node& shown = screens.AddChild("shown");
    engine::Node& button = shown.AddChild("PlayButton");
    // The hidden button comes first and its own flag is still on, so a search that checked only
    // names or own flags would return the wrong node.
    EXPECT_EQ(screens.FindActive("PlayButton"), &button);
    // The search includes the node it starts from, not just its descendants.
    EXPECT_EQ(button.FindActive("PlayButton"), &button);
    shown.SetActive(false);
    EXPECT_EQ(screens.FindActive("PlayButton"), nullptr);
    EXPECT_EQ(screens.FindActive("nothing"), nullptr);
}

}  // namespace
