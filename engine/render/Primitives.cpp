// The unit cube and quad.
#include "engine/render/Primitives.h"

#include <glm/glm.hpp>

namespace engine {
namespace {

// One face: centre at `normal` / 2, u along `right`, v along `up`.
void AddFace(Mesh& m, glm::vec3 normal, glm::vec3 right, glm::vec3 up) {
    // Taken before the corners are added, so the indices point at this face's own four vertices:
    // the second face uses 4 5 6 and 4 6 7.
    const auto base = static_cast<uint16_t>(m.vertices.size());
    const glm::vec2 corners[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    for (const glm::vec2& c : corners) {
        m.vertices.push_back(0.5f * normal + (c.x - 0.5f) * right + (c.y - 0.5f) * up);
        m.uv.push_back(c);
    }
    for (const uint16_t i : {0, 1, 2, 0, 2, 3})
        m.triangles.push_back(static_cast<uint16_t>(base + i));
}

// On all six faces `right` cross `up` points against `normal`, so they wind the same way seen from
// outside. Flipping one sign would mirror the picture and reverse the winding.
Mesh MakeCube() {
    Mesh m;
    AddFace(m, {0.f, 0.f, -1.f}, {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f});
    AddFace(m, {0.f, 0.f, 1.f}, {-1.f, 0.f, 0.f}, {0.f, 1.f, 0.f});
    AddFace(m, {1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {0.f, 1.f, 0.f});
    AddFace(m, {-1.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, {0.f, 1.f, 0.f});
    AddFace(m, {0.f, 1.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
    AddFace(m, {0.f, -1.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, -1.f});
    return m;
}

Mesh MakeQuad() {
    Mesh m;
    // A zero normal leaves the face centred on the origin instead of half a unit out.
    AddFace(m, {0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f});
    return m;
}

}  // namespace

const Mesh& Primitives::Cube() {
    // Built on the first call; later calls return the same object.
    static const Mesh cube = MakeCube();
    return cube;
}

const Mesh& Primitives::Quad() {
    static const Mesh quad = MakeQuad();
    return quad;
}

}  // namespace engine
