// libFuzzer entry: the picture loader on any file gives a whole texture or nothing with one
// error line, and never crashes, leaks or reads outside the file. The input goes through a
// real file, since the loader reads folders as the game does.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/services/Log.h"

namespace {

// A private folder holding one resource folder with one picture in it, gone at exit.
struct Scratch {
    std::filesystem::path root;
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "critter-picture-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        std::filesystem::create_directory(root / "pictures");
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

int g_errors = 0;
const Scratch& TheScratch() {
    static const Scratch scratch;
    return scratch;
}

}  // namespace

// The loader's lines are counted, not printed: millions of them would slow the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetCapture([](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++g_errors;
    });
    engine::Resources::SetRoot(TheScratch().root.string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(TheScratch().root / "pictures" / "Picture.png",
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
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
