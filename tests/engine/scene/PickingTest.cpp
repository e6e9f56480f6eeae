// Camera orientation on screen, screen rays against oriented box colliders, the nearest hit,
// and the point a tap should aim at to reach a tile.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Picking.h"
#include "engine/scene/Scene.h"
#include "engine/services/App.h"

namespace {

using engine::Node;
using engine::Picking;

class PickingTest : public ::testing::Test {
  protected:
    PickingTest() : saved_(engine::App::screenSize()) { engine::App::SetScreen(kScreen); }
    ~PickingTest() override { engine::App::SetScreen(saved_); }

    // A camera `height` above the ground, pitched down, aimed at the origin.
    engine::Camera& Aim(float pitch, float height = 10.f) {
        const float back = height * std::tan(glm::radians(90.f - pitch));
        camNode.SetPosition({0.f, height, -back});
        camNode.SetEulerAngles({pitch, 0.f, 0.f});
        return camera;
    }
    Node& Box(const char* name, glm::vec3 at, Node* parent = nullptr) {
        Node& n = scene.CreateNode(name, parent);
        n.SetPosition(at);
        n.AddComponent<engine::BoxCollider>();
        return n;
    }
    glm::vec2 Screen(glm::vec3 world) { return Picking::WorldToScreen(camera, world, kScreen); }
    Node* Pick(glm::vec2 px) { return Picking::PickCollider(scene.root(), camera, px, kScreen); }

    static constexpr glm::ivec2 kScreen{540, 960};
    glm::ivec2 saved_;
    engine::Scene scene;
    Node& camNode = scene.CreateNode("camera");
    engine::Camera& camera = camNode.AddComponent<engine::Camera>();
};

TEST_F(PickingTest, ACameraLookingAlongZShowsXToTheRightAndYUpwards) {
    camera.orthographicSize = 5.f;
    const glm::vec2 centre = Screen({0.f, 0.f, 5.f});
    EXPECT_NEAR(centre.x, 270.f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.f, 1e-3f);
    EXPECT_GT(Screen({1.f, 0.f, 5.f}).x, centre.x + 1.f);
    EXPECT_LT(Screen({0.f, 1.f, 5.f}).y, centre.y - 1.f);
    // Orthographic: one world unit is screen height / (2 * size) pixels at any distance.
    EXPECT_NEAR(Screen({1.f, 0.f, 50.f}).x - centre.x, 960.f / 10.f, 1e-2f);
}

TEST_F(PickingTest, ThroughACameraPitchedDownTheFarSideOfTheBoardIsHigherOnScreen) {
    Aim(60.f);
    const glm::vec2 origin = Screen({0.f, 0.f, 0.f});
    EXPECT_NEAR(origin.x, 270.f, 1e-2f);
    EXPECT_NEAR(origin.y, 480.f, 1e-2f);
    EXPECT_LT(Screen({0.f, 0.f, 2.f}).y, origin.y - 1.f);
    EXPECT_GT(Screen({2.f, 0.f, 0.f}).x, origin.x + 1.f);
}

TEST_F(PickingTest, ARayThroughACubesProjectedCentreHitsItAndOneBesideItMisses) {
    Aim(60.f);
    Node& cube = Box("cube", {1.f, 0.f, 2.f});
    const glm::vec2 at = Screen(cube.position());
    EXPECT_EQ(Pick(at), &cube);
    const float unit = 960.f / (2.f * camera.orthographicSize);  // pixels per world unit
    EXPECT_EQ(Pick(at + glm::vec2(0.45f * unit, 0.f)), &cube);
    EXPECT_EQ(Pick(at + glm::vec2(0.55f * unit, 0.f)), nullptr);
    EXPECT_EQ(Pick(at - glm::vec2(0.55f * unit, 0.f)), nullptr);
}

TEST_F(PickingTest, TheNearestOfTwoBoxesOnTheRayWins) {
    camera.orthographicSize = 5.f;
    Node& far = Box("far", {0.f, 0.f, 8.f});
    Node& near = Box("near", {0.f, 0.f, 4.f});
    EXPECT_EQ(Pick(Screen({0.f, 0.f, 6.f})), &near);
    near.SetActive(false);
    EXPECT_EQ(Pick(Screen({0.f, 0.f, 6.f})), &far) << "an inactive box is not there";
    near.SetActive(true);
    near.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Pick(Screen({0.f, 0.f, 6.f})), &far) << "nor is a disabled collider";
}

TEST_F(PickingTest, BoxesAreOrientedScaledAndOffsetWithTheirNodes) {
    camera.orthographicSize = 5.f;
    const float unit = 960.f / 10.f;
    Node& turned = Box("turned", {0.f, 0.f, 5.f});
    turned.SetEulerAngles({0.f, 0.f, 45.f});  // a diamond on screen
    const glm::vec2 c = Screen({0.f, 0.f, 5.f});
    EXPECT_EQ(Pick(c + glm::vec2(0.f, -0.68f * unit)), &turned) << "its top corner";
    EXPECT_EQ(Pick(c + glm::vec2(0.45f * unit, -0.45f * unit)), nullptr)
        << "inside the unturned box, outside the turned one";

    Node& parent = scene.CreateNode("parent");
    parent.SetPosition({3.f, 0.f, 5.f});
    parent.SetLocalScale(glm::vec3(2.f));
    Node& child = Box("child", {3.f, 0.f, 5.f}, &parent);
    auto* box = child.GetComponent<engine::BoxCollider>();
    box->center = {0.5f, 0.f, 0.f};  // a 2 x 2 box centred at x = 4 in the world
    EXPECT_EQ(Pick(Screen({4.9f, 0.f, 5.f})), &child);
    EXPECT_EQ(Pick(Screen({2.9f, 0.f, 5.f})), nullptr);
    child.SetLocalScale(glm::vec3(0.f));
    EXPECT_EQ(Pick(Screen({4.f, 0.f, 5.f})), nullptr) << "a box shrunk to nothing";
}

TEST_F(PickingTest, ATapPointReachesATileWhoseCentreANeighbourInFrontCovers) {
    // A low camera over touching tiles: the ray through the back tile's centre meets the
    // front tile first, and so does the one through its front face; its top is clear.
    Aim(30.f);
    Node& back = Box("back", {0.f, 0.f, 1.f});
    Node& front = Box("front", {0.f, 0.f, 0.f});
    EXPECT_EQ(Pick(Screen(back.position())), &front);
    const auto* box = back.GetComponent<engine::BoxCollider>();
    const std::optional<glm::vec2> p = Picking::TapPoint(scene.root(), camera, *box, kScreen);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, Screen({0.f, 0.5f, 1.f}).x, 1e-3f);
    EXPECT_NEAR(p->y, Screen({0.f, 0.5f, 1.f}).y, 1e-3f) << "its top";
    EXPECT_EQ(Pick(*p), &back);

    // Buried under a lid, no part of it can be tapped.
    Node& lid = Box("lid", {0.f, 1.f, 1.f});
    lid.SetLocalScale({3.f, 1.f, 3.f});
    EXPECT_FALSE(Picking::TapPoint(scene.root(), camera, *box, kScreen).has_value());
}

TEST_F(PickingTest, TheFirstEnabledCameraOnAnActiveNodeIsTheOneThatDraws) {
    EXPECT_EQ(Picking::FirstCamera(scene.root()), &camera);
    camNode.SetActive(false);
    Node& other = scene.CreateNode("other");
    auto& second = other.AddComponent<engine::Camera>();
    EXPECT_EQ(Picking::FirstCamera(scene.root()), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Picking::FirstCamera(scene.root()), nullptr);
}

}  // namespace
