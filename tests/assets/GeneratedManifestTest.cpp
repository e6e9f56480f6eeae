// The manifest the generator writes: the game's strict reader takes it, and it vouches for
// exactly the files the game may read, each as built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/AssetManifest.h"
#include "tests/assets/GeneratedAssets.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using GeneratedManifestTest = GeneratedAssets;

std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(GeneratedManifestTest, ListsEveryAssetAsBuiltAndNothingElse) {
    const std::vector<uint8_t> text = Bytes(Path(AssetManifest::kFileName));
    std::string error;
    const std::optional<AssetManifest> manifest = AssetManifest::Parse(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), error);
    ASSERT_TRUE(manifest) << error;

    std::size_t files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(Dir())) {
        const std::string name = e.path().lexically_relative(Dir()).generic_string();
        // The licence texts are installed as documentation; the stamp marks a finished run.
        if (!e.is_regular_file() || name.rfind("licenses/", 0) == 0 || name == ".stamp" ||
            name == AssetManifest::kFileName) {
            continue;
        }
        SCOPED_TRACE(name);
        EXPECT_EQ(manifest->Check(name, Bytes(e.path())), "");
        ++files;
    }
    // Every picture set, icon, screen picture, sound and the font.
    EXPECT_GT(files, 150u);
    EXPECT_EQ(manifest->size(), files);
}

}  // namespace
}  // namespace engine
