// A triangle mesh: positions, texture coordinates and index triples. Renderers
// upload it on first use; `version` tells them when it changed.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Mesh {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<uint16_t> triangles;
    uint32_t version = 0;
    mutable unsigned gpuHandle = 0;  // renderer-owned
};

}  // namespace engine
