// A picture in memory (RGBA8, rows from the top); renderers upload it on first use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;       // width * height * 4
    mutable unsigned gpuHandle = 0;  // renderer-owned
};

}  // namespace engine
