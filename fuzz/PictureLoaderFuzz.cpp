// libFuzzer entry: the picture loader on any file gives a whole texture or nothing with one
// error line, and never crashes, leaks or reads outside the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/services/Log.h"
#include "fuzz/ScratchFile.h"

namespace {

int g_errors = 0;

const engine::fuzz::ScratchFile& Picture() {
    static const engine::fuzz::ScratchFile file("pictures", "Picture.png");
    return file;
}

}  // namespace

// The loader's lines are counted, not printed: millions of them would slow the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetCapture([](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++g_errors;
    });
    engine::Resources::SetRoot(Picture().root());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Picture().Write(data, size);
    g_errors = 0;
    engine::Resources::Clear();
    const auto& textures = engine::Resources::LoadAll("pictures");
    const std::size_t broken = engine::Resources::broken().size();
    const char* problem = nullptr;
    if (textures.size() + broken != 1 || static_cast<std::size_t>(g_errors) != broken) {
        problem = "not one texture or one error line";
    }
    for (const engine::Texture* t : textures) {
        if (t->width <= 0 || t->height <= 0 ||
            t->rgba.size() != static_cast<std::size_t>(t->width) * t->height * 4) {
            problem = "a texture whose pixels do not match its size";
        }
    }
    if (problem) {
        std::fprintf(stderr, "picture loader: %s\n", problem);
        std::abort();
    }
    return 0;
}
