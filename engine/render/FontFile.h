// A TrueType font file held in memory, as the text renderer's rasteriser reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FontFile {
  public:
    // Reads the whole file. Empty, after one error line naming the file (and marked broken
    // in Resources), when it cannot be read or does not start like a TrueType or OpenType font.
    static std::optional<FontFile> Load(const std::string& path);

    const std::string& path() const { return path_; }
    // The file as it is on disk; stays put as long as this object lives.
    const std::vector<uint8_t>& bytes() const { return bytes_; }

  private:
    std::string path_;
    std::vector<uint8_t> bytes_;
};

}  // namespace engine
