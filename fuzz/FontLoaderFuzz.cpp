// libFuzzer entry: the font loader on any file gives a font whose metrics, kerning and
// glyphs can be used, or nothing with one error line, and never crashes, leaks or reads
// outside the file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/render/FontFace.h"
#include "engine/services/Log.h"
#include "fuzz/ScratchFile.h"

namespace {

int g_errors = 0;

const engine::fuzz::ScratchFile& Font() {
    static const engine::fuzz::ScratchFile file("font", "Font.ttf");
    return file;
}

// What the game draws most, a space, the stand-in, and letters beyond ASCII.
constexpr uint32_t kBaked[] = {'?', ' ', 'A', 'g', 'W', 0xE9, 0x4E2D, 0x1F600};

const char* Check(engine::FontFace& face) {
    if (!std::isfinite(face.ascent()) || !std::isfinite(face.descent()) ||
        !std::isfinite(face.lineGap())) {
        return "metrics that are not numbers";
    }
    std::vector<uint32_t> ascii;
    for (uint32_t c = 32; c < 127; ++c) ascii.push_back(c);
    std::vector<float> row;
    for (const uint32_t first : {uint32_t{'A'}, uint32_t{'T'}}) {
        face.Kern(first, ascii, row);
        if (row.size() != ascii.size()) return "a kerning row of the wrong length";
    }
    for (const uint32_t c : kBaked) {
        const std::optional<engine::FontFace::Glyph> g = face.Bake(c);
        // The layout measures with Advance and draws with Bake: they must agree.
        const std::optional<float> advance = face.Advance(c);
        if (advance.has_value() != g.has_value() || (g && *advance != g->advance)) {
            return "an advance that differs from the baked glyph's";
        }
        if (!g) {
            if (c == '?') return "no '?' glyph after a load that checked for it";
            continue;
        }
        if (g->width < 0 || g->height < 0 ||
            g->sdf.size() != static_cast<std::size_t>(g->width) * g->height) {
            return "a glyph whose field does not match its size";
        }
    }
    return nullptr;
}

}  // namespace

// The loader's lines are counted, not printed: millions of them would slow the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetCapture([](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++g_errors;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Font().Write(data, size);
    g_errors = 0;
    engine::Resources::Clear();
    const std::unique_ptr<engine::FontFace> face = engine::FontFace::Load(Font().path());
    const bool broken = !engine::Resources::broken().empty();
    const char* problem = nullptr;
    if (!face && (!broken || g_errors != 1)) problem = "refused without exactly one error line";
    if (face && (broken || g_errors != 0)) problem = "an error line for a font it loaded";
    if (face && !problem) problem = Check(*face);
    if (problem) {
        std::fprintf(stderr, "font loader: %s\n", problem);
        std::abort();
    }
    return 0;
}
