// Font files read into memory, checked for a font's signature before anyone parses them.
#include "engine/render/FontFile.h"

#include <utility>

#include "engine/assets/ReadAsset.h"
#include "engine/assets/Resources.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

// The largest fonts in use (whole CJK sets) stay well below this.
constexpr std::size_t kMaxFontBytes = 64u << 20;

uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           uint32_t{b[at + 3]};
}

// A font starts with a version tag and a table count whose directory, and the tables it
// lists, must fit in the file; checking that here keeps a truncated or wrong file from
// reaching the rasteriser.
const char* Problem(const std::vector<uint8_t>& b) {
    constexpr size_t kHeader = 12;
    constexpr size_t kTableRecord = 16;
    if (b.size() < kHeader) return "too short to be a font";
    const uint32_t tag = BigEndian32(b, 0);
    const bool known =
        tag == 0x00010000u || tag == 0x74727565u /* true */ || tag == 0x4f54544fu /* OTTO */;
    if (!known) return "not a TrueType or OpenType font";
    const size_t tables = (size_t{b[4]} << 8) | b[5];
    if (tables == 0 || kHeader + tables * kTableRecord > b.size()) return "the font is truncated";
    // The rasteriser trusts every table to lie inside the file; a file cut short breaks that.
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = kHeader + i * kTableRecord;
        const uint32_t offset = BigEndian32(b, record + 8);
        const uint32_t length = BigEndian32(b, record + 12);
        if (offset > b.size() || length > b.size() - offset) return "the font is truncated";
    }
    return nullptr;
}

}  // namespace

std::optional<FontFile> FontFile::Load(const std::string& path) {
    FileBytes file = ReadAsset(path, kMaxFontBytes);
    if (!file.ok()) {
        Log::Error("cannot read font " + file.error);
        Resources::MarkBroken(path);
        return std::nullopt;
    }
    FontFile font;
    font.path_ = path;
    font.bytes_ = std::move(file.bytes);
    if (const char* problem = Problem(font.bytes_)) {
        Log::Error("cannot use font " + path + ": " + problem);
        Resources::MarkBroken(path);
        return std::nullopt;
    }
    return font;
}

}  // namespace engine
