// Pictures announced before their files exist (the browser's board pictures) get their
// pixels in place when the files arrive, so whoever already holds a texture sees them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/render/ImageWrite.h"
#include "engine/services/Log.h"
#include "tests/engine/assets/FolderManifest.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;
using engine::Texture;

// Textures are announced by name and size through Provide, their PNG files are written afterwards,
// and Refill is expected to load the pixels into the objects callers already point to. Resources
// keeps its state for the whole process, so it is cleared before and after each test and its root
// is restored. Log lines of every level go to lines_, which lets a test require exactly one
// message.
class ResourcesRefillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("critter-refill-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Set");
        savedRoot_ = Resources::root();
        Resources::Clear();
        Resources::SetRoot(root_.string());
        engine::Log::SetCapture(
            [this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::SetCapture(nullptr);
        Resources::Clear();
        Resources::SetRoot(savedRoot_);
        fs::remove_all(root_);
    }

    // A picture without pixels, as the page announces it.
    static Texture Announced(const std::string& name) {
        // The 2 x 1 size matches the pictures WriteFile makes, while rgba stays empty until a
        // refill.
        Texture t;
        t.name = name;
        t.width = 2;
        t.height = 1;
        return t;
    }
    void WriteFile(const std::string& name, uint8_t red) {
        // Two pixels of four bytes make the 8 bytes the tests expect, and the red value tells one
        // picture from another.
        const std::vector<uint8_t> rgba = {red, 0, 0, 255, red, 0, 0, 255};
        // A failed ASSERT leaves only this helper, not the calling test, and the manifest is then
        // not rewritten.
        ASSERT_TRUE(
            engine::WritePng((root_ / "Set" / (name + ".png")).string(), 2, 1, 4, rgba.data()));
        // Rewritten after each picture, since a file the manifest does not list would be refused
        // when read.
        engine::test::WriteManifestOf(root_);
    }

    fs::path root_;
    std::string savedRoot_;
    std::vector<std::string> lines_;
};

TEST_F(ResourcesRefillTest, ArrivedFilesFillTheTexturesAlreadyHandedOut) {
    Resources::Provide("Set", {Announced("00-cat"), Announced("01-dog")});
    // A copy of the pointers, so the comparison after the refill is against what was handed out
    // before it.
    const std::vector<const Texture*> held = Resources::LoadAll("Set");
    ASSERT_EQ(held.size(), 2u);
    EXPECT_TRUE(held[0]->rgba.empty());
    WriteFile("00-cat", 200);
    WriteFile("01-dog", 100);

    EXPECT_TRUE(Resources::Refill("Set"));

    const std::vector<const Texture*>& now = Resources::LoadAll("Set");
    ASSERT_EQ(now, held);  // the same textures, not new ones
    ASSERT_EQ(held[0]->rgba.size(), 8u);
    EXPECT_EQ(held[0]->rgba[0], 200);
    EXPECT_EQ(held[1]->rgba[0], 100);
    EXPECT_EQ(held[1]->width, 2);
    EXPECT_TRUE(Resources::broken().empty());
}

TEST_F(ResourcesRefillTest, AMissingFileIsNamedAndMarkedAndTheRestStillFill) {
    // The picture without a file comes first, so filling 01-dog shows that the refill carries on
    // past a failure.
    Resources::Provide("Set", {Announced("00-cat"), Announced("01-dog")});
    WriteFile("01-dog", 100);

    EXPECT_FALSE(Resources::Refill("Set"));

    const std::vector<const Texture*>& held = Resources::LoadAll("Set");
    EXPECT_TRUE(held[0]->rgba.empty());
    EXPECT_EQ(held[1]->rgba.size(), 8u);
    ASSERT_EQ(Resources::broken().size(), 1u);
    EXPECT_NE(Resources::broken()[0].find("00-cat.png"), std::string::npos);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("00-cat.png"), std::string::npos);
}

TEST_F(ResourcesRefillTest, AFolderNeverAnnouncedIsNotRefilled) {
    // The file is there and listed, so the refusal can come only from the missing Provide call; it
    // also must not count as a broken picture.
    WriteFile("00-cat", 200);
    EXPECT_FALSE(Resources::Refill("Set"));
    EXPECT_TRUE(Resources::broken().empty());
}

}  // namespace
