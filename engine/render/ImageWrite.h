// PNG output for screenshots: the one place the image writer's implementation is compiled.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Writes `data` (rows top to bottom, `channels` bytes per pixel, tightly packed) as a PNG
// file at `path`. Returns false, after one error line naming the file, when it cannot:
// every write and the close are checked, and a partly written file is removed.
bool WritePng(const std::string& path, int width, int height, int channels, const uint8_t* data);

}  // namespace engine
