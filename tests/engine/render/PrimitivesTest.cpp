// The shared cube and quad: unit size, and every face's picture upright and unmirrored seen
// from in front of it, the top reading upright to a camera pitched down over the board.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace {

struct Face {
    glm::vec3 normal, right, up;
};

// The face of four vertices starting at `first`: where it faces, and where u and v run.
Face FaceAt(const engine::Mesh& m, std::size_t first) {
    glm::vec3 centre(0.f), origin(0.f), uEnd(0.f), vEnd(0.f);
    for (std::size_t i = first; i < first + 4; ++i) {
        centre += m.vertices[i] / 4.f;
        if (m.uv[i] == glm::vec2(0.f, 0.f)) origin = m.vertices[i];
        if (m.uv[i] == glm::vec2(1.f, 0.f)) uEnd = m.vertices[i];
        if (m.uv[i] == glm::vec2(0.f, 1.f)) vEnd = m.vertices[i];
    }
    return {2.f * centre, uEnd - origin, vEnd - origin};
}

TEST(Primitives, EveryCubeFaceShowsItsPictureUprightFromOutside) {
    const engine::Mesh& cube = engine::Primitives::Cube();
    ASSERT_EQ(cube.vertices.size(), 24u);
    ASSERT_EQ(cube.uv.size(), 24u);
    ASSERT_EQ(cube.triangles.size(), 36u);
    for (const glm::vec3& v : cube.vertices) {
        EXPECT_EQ(glm::abs(v), glm::vec3(0.5f)) << "a corner of the unit cube";
    }
    // Seen from outside, facing the face: u runs to the viewer's right, v up. A viewer looking
    // along +z has +x on the right (this engine's cameras), so turning to face each side
    // gives these; the top is seen from above with the board's far side (+z) up.
    const Face want[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Face& w : want) {
        bool found = false;
        for (std::size_t f = 0; f < 24; f += 4) {
            const Face got = FaceAt(cube, f);
            if (got.normal != w.normal) continue;
            found = true;
            EXPECT_EQ(got.right, w.right)
                << "face towards " << w.normal.x << w.normal.y << w.normal.z;
            EXPECT_EQ(got.up, w.up) << "face towards " << w.normal.x << w.normal.y << w.normal.z;
        }
        EXPECT_TRUE(found);
    }
    for (const uint16_t i : cube.triangles) EXPECT_LT(i, 24u);
}

TEST(Primitives, TheQuadLiesInTheXyPlaneReadingUprightToACameraLookingAlongZ) {
    const engine::Mesh& quad = engine::Primitives::Quad();
    ASSERT_EQ(quad.vertices.size(), 4u);
    for (const glm::vec3& v : quad.vertices) {
        EXPECT_EQ(v.z, 0.f);
        EXPECT_EQ(std::fabs(v.x), 0.5f);
        EXPECT_EQ(std::fabs(v.y), 0.5f);
    }
    const Face f = FaceAt(quad, 0);
    EXPECT_EQ(f.right, glm::vec3(1, 0, 0));
    EXPECT_EQ(f.up, glm::vec3(0, 1, 0));
    EXPECT_EQ(quad.triangles.size(), 6u);
}

}  // namespace
