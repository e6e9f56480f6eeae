// Ninth-of-a-picture quads, one shared mesh per ninth.
#include "level/CreaterMesh.h"

#include <array>
#include <memory>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

namespace game {
namespace {

// The step is 0.33, not a third: the last hundredth of the picture is never shown,
// and the fragments abut without scaling.
constexpr float kStep = 0.33f;

// Parts 1 ... 9 map to slots 0 ... 8; everything else shows the last ninth.
int Slot(int part) {
    return part >= 1 && part <= 9 ? part - 1 : 8;
}

}  // namespace

glm::vec2 CreaterMesh::UvOffset(int part) {
    static constexpr std::array<glm::vec2, 9> kOffsets{{{0.f, 0.f},
                                                        {0.33f, 0.f},
                                                        {0.66f, 0.f},
                                                        {0.f, 0.33f},
                                                        {0.33f, 0.33f},
                                                        {0.66f, 0.33f},
                                                        {0.f, 0.66f},
                                                        {0.33f, 0.66f},
                                                        {0.66f, 0.66f}}};
    return kOffsets[static_cast<std::size_t>(Slot(part))];
}

const engine::Mesh& CreaterMesh::SharedMesh(int part) {
    static std::array<std::unique_ptr<engine::Mesh>, 9> store;
    std::unique_ptr<engine::Mesh>& m = store[static_cast<std::size_t>(Slot(part))];
    if (!m) m = std::make_unique<engine::Mesh>(CreateMesh(kStep, kStep, UvOffset(part)));
    return *m;
}

engine::Mesh CreaterMesh::CreateMesh(float width, float uvWidth, glm::vec2 uvOffset) {
    const float h = width / 2.f;
    engine::Mesh mesh;
    mesh.vertices = {{-h, -h, 0.f}, {-h, h, 0.f}, {h, h, 0.f}, {h, -h, 0.f}};
    mesh.uv = {uvOffset, uvOffset + glm::vec2(0.f, uvWidth), uvOffset + glm::vec2(uvWidth),
               uvOffset + glm::vec2(uvWidth, 0.f)};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

void CreaterMesh::Awake() {
    if (auto* r = node()->GetComponent<engine::MeshRenderer>()) r->mesh = &SharedMesh(part);
}

}  // namespace game
