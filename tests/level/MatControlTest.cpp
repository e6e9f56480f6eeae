// Face materials and their per-kind cache, and the ninth-of-a-face quads of the burst.
#include "level/MatControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <glm/gtx/io.hpp>

#include "engine/assets/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "level/CreaterMesh.h"

namespace game {
namespace {

// A tiny picture with a name of its own, so a texture is recognised by name.
engine::Texture Picture(const std::string& name) {
    engine::Texture t;
    t.name = name;
    t.width = 4;
    t.height = 4;
    // The fill is only the length of the name, so pictures can share the same pixels. Tell them
    // apart by name.
    t.rgba.assign(4 * 4 * 4, static_cast<uint8_t>(name.size()));
    return t;
}

std::vector<engine::Texture> PictureSet(const std::string& prefix, int count) {
    std::vector<engine::Texture> set;
    for (int k = 0; k < count; ++k) set.push_back(Picture(prefix + std::to_string(k)));
    return set;
}

std::string PictureOf(const engine::Material* m) {
    const engine::Texture* t = m->GetTexture("_MainTex");
    return t ? t->name : "none";
}

class MatControlTest : public ::testing::Test {
  protected:
    // Kept small so that kinds past the last picture are easy to ask for: valid ones are 0 to 2.
    static constexpr int kKinds = 3;

    MatControlTest() {
        engine::Resources::Provide("Images1", PictureSet("first", kKinds));
        engine::Resources::Provide("Images2", PictureSet("second", kKinds));
        MatControl::SetListMat();
    }
    ~MatControlTest() override {
        // The lists and the creation count are static. Without this, cached materials would reach
        // the next test and break its exact counts.
        MatControl::Clear();
        engine::Resources::Clear();
    }
};

TEST_F(MatControlTest, LoadingKeepsBothSetsInFolderOrderAndOneEmptyListPerPicture) {
    // The sizes are asserted, not just expected, because the lines below index into the lists.
    ASSERT_EQ(MatControl::textures1.size(), 3u);
    ASSERT_EQ(MatControl::textures2.size(), 3u);
    EXPECT_EQ(MatControl::textures1[2]->name, "first2");
    EXPECT_EQ(MatControl::textures2[0]->name, "second0");
    ASSERT_EQ(MatControl::materials.size(), 3u);
    for (const auto& list : MatControl::materials) EXPECT_TRUE(list.empty());
    ASSERT_NE(MatControl::myShader, nullptr);
    EXPECT_EQ(MatControl::myShader->name(), "Unlit/BoxletShader");
}

TEST_F(MatControlTest, AKindsCacheHandsOutTheOldestReturnedMaterialFirst) {
    // More than the ring's first size, and taken out part-way so the ring wraps.
    std::vector<engine::Material*> made;
    // Nothing has been returned yet, so each of the seven calls has to create a material.
    for (int i = 0; i < 7; ++i) made.push_back(MatControl::GetMat(1, true));
    for (int i = 0; i < 3; ++i) MatControl::SetMat(made[i], 1);
    EXPECT_EQ(MatControl::GetMat(1, true), made[0]);
    EXPECT_EQ(MatControl::GetMat(1, true), made[1]);
    // After two were taken out, made[2] is alone in the queue. Adding 3 to 6 and then 0 gives the
    // order 2, 3, 4, 5, 6, 0, while made[1] stays out.
    for (int i = 3; i < 7; ++i) MatControl::SetMat(made[i], 1);
    MatControl::SetMat(made[0], 1);
    const std::vector<engine::Material*> expected{made[2], made[3], made[4],
                                                  made[5], made[6], made[0]};
    for (engine::Material* m : expected) EXPECT_EQ(MatControl::GetMat(1, true), m);
    EXPECT_TRUE(MatControl::materials[1].empty());
    // Empty again: the next one is new.
    EXPECT_EQ(MatControl::createdCount(), 7u);
    engine::Material* fresh = MatControl::GetMat(1, true);
    EXPECT_EQ(MatControl::createdCount(), 8u);
    // The new material must differ from all seven, including made[1], which was never returned a
    // second time and is still in use.
    EXPECT_EQ(std::count(made.begin(), made.end(), fresh), 0);
}

TEST_F(MatControlTest, ASecondDealAfterTheMaterialsCameBackCreatesNoneAndReusesThemAll) {
    // Kinds are mixed and uneven: three of kind 0, two of kind 1 and three of kind 2, eight
    // materials in all.
    const std::vector<int> deal{0, 0, 1, 2, 2, 2, 1, 0};
    std::vector<engine::Material*> first;
    for (int kind : deal) first.push_back(MatControl::GetMat(kind, true));
    EXPECT_EQ(MatControl::createdCount(), deal.size());
    // Eight distinct pointers: tiles of the same kind do not share a material, so changing one
    // tile's values leaves its twin alone.
    EXPECT_EQ(std::set<engine::Material*>(first.begin(), first.end()).size(), deal.size());
    // Each material goes back under the kind it was taken for. Under another kind, its own list
    // would run short and the second deal would have to create new ones.
    for (std::size_t i = 0; i < deal.size(); ++i) MatControl::SetMat(first[i], deal[i]);

    std::vector<engine::Material*> second;
    for (int kind : deal) second.push_back(MatControl::GetMat(kind, true));
    EXPECT_EQ(MatControl::createdCount(), deal.size());
    EXPECT_EQ(std::set<engine::Material*>(second.begin(), second.end()),
              std::set<engine::Material*>(first.begin(), first.end()));
    for (std::size_t i = 0; i < deal.size(); ++i) {
        EXPECT_EQ(PictureOf(second[i]), "first" + std::to_string(deal[i]));
    }
}

TEST_F(MatControlTest, AMaterialHandedOutAgainForTheOtherSetShowsThatSetsPicture) {
    engine::Material* m = MatControl::GetMat(2, true);
    EXPECT_EQ(PictureOf(m), "first2");
    MatControl::SetMat(m, 2);
    // The second argument picks the set, true for the first one. The cache is shared by both sets,
    // so the same material returns and GetMat has to give it the other picture.
    EXPECT_EQ(MatControl::GetMat(2, false), m);
    EXPECT_EQ(PictureOf(m), "second2");
    MatControl::SetTexture(m, 0, true);
    EXPECT_EQ(PictureOf(m), "first0");
}

TEST_F(MatControlTest, ReturningAMaterialClearsItsValueAndKeepsItsPicture) {
    engine::Material* m = MatControl::GetMat(1, false);
    // A value other than zero, so the reset is visible. Left in place, it would pass to the next
    // tile that gets this material from the cache.
    m->SetFloat("_Value", 0.8f);
    MatControl::SetMat(m, 1);
    EXPECT_EQ(m->GetFloat("_Value"), 0.f);
    EXPECT_EQ(PictureOf(m), "second1");
}

TEST_F(MatControlTest, ReturningTheSameMaterialTwiceCachesItOnce) {
    engine::Material* m = MatControl::GetMat(0, true);
    MatControl::SetMat(m, 0);
    MatControl::SetMat(m, 0);
    // A second entry would let two later GetMat calls hand out the same material to two tiles.
    EXPECT_EQ(MatControl::materials[0].size(), 1u);
}

TEST_F(MatControlTest, AKindBeyondThePicturesGetsNoTextureAndIsStillReused) {
    // Kind 5 with three pictures. The material is still created, only its texture stays null, so
    // callers must be ready for a face without a picture.
    engine::Material* m = MatControl::GetMat(kKinds + 2, true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetTexture("_MainTex"), nullptr);
    MatControl::SetMat(m, kKinds + 2);
    // The cache started with one list per picture, yet a kind beyond them can be returned and
    // handed out again.
    EXPECT_EQ(MatControl::GetMat(kKinds + 2, false), m);
    EXPECT_EQ(m->GetTexture("_MainTex"), nullptr);
    // A negative kind is accepted too and leaves the texture null.
    MatControl::SetTexture(m, -1, true);
    EXPECT_EQ(m->GetTexture("_MainTex"), nullptr);
}

// --- ninths of a face -------------------------------------------------------------

struct Ninth {
    int part;
    glm::vec2 offset;
};

TEST(CreaterMesh, EachPartShowsItsCellOfThePictureAndAnyOtherValueShowsTheLast) {
    // Parts count along u first, then v: the column is (part - 1) % 3 and the row (part - 1) / 3,
    // each worth 0.33. Part 6 has column 2 and row 1, hence (0.66, 0.33). Values outside 1 to 9
    // fall back to part 9.
    const std::vector<Ninth> table{
        {1, {0.f, 0.f}},     {2, {0.33f, 0.f}},   {3, {0.66f, 0.f}},    {4, {0.f, 0.33f}},
        {5, {0.33f, 0.33f}}, {6, {0.66f, 0.33f}}, {7, {0.f, 0.66f}},    {8, {0.33f, 0.66f}},
        {9, {0.66f, 0.66f}}, {0, {0.66f, 0.66f}}, {10, {0.66f, 0.66f}}, {-3, {0.66f, 0.66f}},
    };
    for (const Ninth& n : table) {
        SCOPED_TRACE(n.part);
        EXPECT_EQ(CreaterMesh::UvOffset(n.part), n.offset);
        const engine::Mesh& mesh = CreaterMesh::SharedMesh(n.part);
        const float h = 0.33f / 2.f;
        // The quad has the same size and is centred on its own origin for every part, so placing a
        // fragment within the face is up to its node. Only the uv differ.
        EXPECT_EQ(mesh.vertices,
                  (std::vector<glm::vec3>{{-h, -h, 0.f}, {-h, h, 0.f}, {h, h, 0.f}, {h, -h, 0.f}}));
        const glm::vec2 o = n.offset;
        // The uv follow the corner order of the vertices: low, up, across, down. Part 5 spans
        // (0.33, 0.33) to (0.66, 0.66). Reordering one list without the other would twist the
        // picture.
        EXPECT_EQ(mesh.uv,
                  (std::vector<glm::vec2>{o, o + glm::vec2(0.f, 0.33f), o + glm::vec2(0.33f, 0.33f),
                                          o + glm::vec2(0.33f, 0.f)}));
        EXPECT_EQ(mesh.triangles, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    }
}

TEST(CreaterMesh, AFragmentRendersTheOneSharedQuadOfItsPart) {
    engine::Scene scene;
    auto fragment = [&](int part) -> const engine::Mesh* {
        engine::Node& n = scene.CreateNode("fragment" + std::to_string(part));
        auto& renderer = n.AddComponent<engine::MeshRenderer>();
        // The part must be set before Awaken, since the mesh is expected on the renderer right
        // after it.
        n.AddComponent<CreaterMesh>().part = part;
        scene.Awaken();
        return renderer.mesh;
    };
    const engine::Mesh* four = fragment(4);
    // Addresses are compared, not contents: fragments of one part share a single mesh, so editing
    // it would change them all.
    EXPECT_EQ(four, &CreaterMesh::SharedMesh(4));
    EXPECT_EQ(fragment(4), four);
    EXPECT_NE(fragment(5), four);
    EXPECT_EQ(fragment(0), &CreaterMesh::SharedMesh(9));
    EXPECT_EQ(fragment(10), &CreaterMesh::SharedMesh(9));
}

}  // namespace
}  // namespace game
