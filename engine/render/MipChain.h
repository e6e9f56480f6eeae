// The next smaller level of a picture's mipmap chain, made on the CPU: software GL
// drivers build glGenerateMipmap's blits with a shader compiler on first use, which cost
// more than the whole rest of the first frame.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Halves an RGBA8 picture of `size` (rows from the top) into `out`, each channel the
// rounded mean of a 2 x 2 block; a side of 1 stays 1 and the odd last row or column of a
// side is left out, as GL's own halving does. The new size.
glm::ivec2 HalveRgba(const uint8_t* rgba, glm::ivec2 size, std::vector<uint8_t>& out);

}  // namespace engine
