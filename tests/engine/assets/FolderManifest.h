// Tests that make an asset folder of their own list it as the generator would, so the game's
// manifest check lets their files through.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/AssetManifest.h"
#include "engine/assets/Sha256.h"

namespace engine::test {

inline void WriteManifestOf(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = e.path().lexically_relative(dir).generic_string();
        if (e.is_regular_file() && name != AssetManifest::kFileName) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::ofstream out(dir / AssetManifest::kFileName, std::ios::binary | std::ios::trunc);
    out << AssetManifest::kHeader << '\n';
    for (const std::string& name : names) {
        std::ifstream in(dir / name, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        out << Sha256::Hex(Sha256::Of(bytes)) << ' ' << bytes.size() << ' ' << name << '\n';
    }
}

}  // namespace engine::test
