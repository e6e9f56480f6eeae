// A private folder for the loaders' fuzzers that read real files, as the game does: each
// input is written as the one file of a resource folder, gone at exit.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine::fuzz {

class ScratchFile {
  public:
    // <tmp>/critter-fuzz-XXXXXX/<folder>/<name>
    ScratchFile(const std::string& folder, const std::string& name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "critter-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        std::filesystem::create_directory(root_ / folder);
        path_ = root_ / folder / name;
    }
    ~ScratchFile() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    std::string root() const { return root_.string(); }
    std::string path() const { return path_.string(); }

    void Write(const uint8_t* data, size_t size) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

  private:
    std::filesystem::path root_, path_;
};

}  // namespace engine::fuzz
