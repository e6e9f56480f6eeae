// Every file of the asset folder is read through the manifest check: the bytes a loader gets
// are the bytes the manifest lists, and a folder without a usable manifest gives none.
#include "engine/assets/ReadAsset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetManifest.h"
#include "engine/assets/Resources.h"
#include "engine/services/Log.h"
#include "tests/engine/assets/FolderManifest.h"

namespace {

namespace fs = std::filesystem;
using engine::FileBytes;
using engine::ReadAsset;
using engine::Resources;

// Each test gets its own small asset folder with a matching manifest, then changes a file, a link
// or the manifest and checks what ReadAsset returns and what CheckAssetManifest reports. A refusal
// of one file comes back in the returned FileBytes, while errors_ collects the lines logged at
// Error level so tests can count them. The resource root and the log capture are shared by the
// whole process, so SetUp saves or installs them and TearDown puts them back. After replacing or
// removing the manifest, a test calls ForgetAssetManifest before it reads again.
class ReadAssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process share the path, so the removal below also clears what an
        // aborted run with the same id left behind.
        root_ = fs::temp_directory_path() / ("critter-read-asset-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "assets" / "sounds");
        savedRoot_ = Resources::root();
        Resources::SetRoot(Dir());
        Write("sounds/SoundWin.ogg", "win");
        Write("font/Quicksand-Bold.ttf", "font");
        // Written after both files so that it lists them, "win" with 3 bytes and "font" with 4.
        // Later calls to Write leave it alone, which is how a test makes a file disagree with its
        // entry.
        engine::test::WriteManifestOf(Dir());
        // The lambda holds this, so TearDown has to take it out before the fixture is destroyed.
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::SetCapture(nullptr);
        Resources::SetRoot(savedRoot_);
        fs::remove_all(root_);
    }

    std::string Dir() const { return (root_ / "assets").string(); }
    std::string PathOf(const std::string& name) const { return Dir() + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) {
        fs::create_directories(fs::path(PathOf(name)).parent_path());
        std::ofstream(PathOf(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    void WriteManifestText(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the manifest is forgotten.
        std::ofstream(PathOf(engine::AssetManifest::kFileName), std::ios::binary) << text;
        engine::ForgetAssetManifest();
    }

    fs::path root_;
    std::string savedRoot_;
    std::vector<std::string> errors_;
};

TEST_F(ReadAssetTest, AListedFileIsReadWhole) {
    const FileBytes file = ReadAsset(PathOf("sounds/SoundWin.ogg"), 1024);
    ASSERT_TRUE(file.ok()) << file.error;
    EXPECT_EQ(file.text(), "win");
    // However the folder's name is spelt.
    Resources::SetRoot(Dir() + "/");
    EXPECT_TRUE(ReadAsset(Dir() + "//sounds/./SoundWin.ogg", 1024).ok());
    EXPECT_TRUE(engine::CheckAssetManifest());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ReadAssetTest, AChangedAddedOrResizedFileIsRefusedNamingItAndWhy) {
    // "wIn" keeps the listed length of 3, so only the hash can tell it apart. "fonts" below has 5
    // bytes against 4 listed, so the size already gives it away.
    Write("sounds/SoundWin.ogg", "wIn");
    Write("sounds/SoundNew.ogg", "new");
    Write("font/Quicksand-Bold.ttf", "fonts");
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"sounds/SoundWin.ogg", "its SHA-256 is not the one the asset manifest lists"},
        {"sounds/SoundNew.ogg", "not listed in the asset manifest"},
        {"font/Quicksand-Bold.ttf", "5 bytes where the asset manifest lists 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileBytes file = ReadAsset(PathOf(c.name), 1024);
        EXPECT_EQ(file.status, FileBytes::Status::Failed);
        EXPECT_TRUE(file.bytes.empty());
        // rfind from position 0 can match only at the very start, so 0 means the message begins
        // with the path and the reason; whatever follows is left open.
        EXPECT_EQ(file.error.rfind(PathOf(c.name) + ": " + c.why, 0), 0u) << file.error;
    }
}

TEST_F(ReadAssetTest, AFileThatIsNotThereIsMissingAsWithoutTheCheck) {
    fs::remove(PathOf("sounds/SoundWin.ogg"));
    EXPECT_EQ(ReadAsset(PathOf("sounds/SoundWin.ogg"), 1024).status, FileBytes::Status::Missing);
}

TEST_F(ReadAssetTest, AFolderWithoutAManifestRefusesEveryFileAndSaysHowToMakeOne) {
    fs::remove(PathOf(engine::AssetManifest::kFileName));
    engine::ForgetAssetManifest();
    const FileBytes file = ReadAsset(PathOf("sounds/SoundWin.ogg"), 1024);
    EXPECT_EQ(file.status, FileBytes::Status::Failed);
    const std::string command = "node assets/generate.mjs --manifest " + Dir();
    EXPECT_NE(file.error.find(command), std::string::npos) << file.error;

    EXPECT_FALSE(engine::CheckAssetManifest());
    // One line in total after both calls: ReadAsset reports its refusal through file.error and
    // adds no Error line of its own.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(PathOf("manifest.txt")), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(command), std::string::npos) << errors_[0];
}

TEST_F(ReadAssetTest, AManifestWithABadLineRefusesEveryFileNamingTheLine) {
    std::ifstream in(PathOf(engine::AssetManifest::kFileName));
    std::string text(std::istreambuf_iterator<char>(in), {});
    // A line that would let the folder vouch for a file outside it.
    text += text.substr(text.find('\n') + 1, 64) + " 3 ../outside\n";
    // The added line borrows the 64 characters after the first line break, the SHA-256 of the
    // first entry, so its digest and size are well formed and only the path is wrong.
    WriteManifestText(text);

    EXPECT_EQ(ReadAsset(PathOf("sounds/SoundWin.ogg"), 1024).status, FileBytes::Status::Failed);
    EXPECT_FALSE(engine::CheckAssetManifest());
    ASSERT_EQ(errors_.size(), 1u);
    // The manifest has one line ahead of its two entries, so the added line is the fourth.
    EXPECT_NE(errors_[0].find(PathOf("manifest.txt") + ", line 4: the path"), std::string::npos)
        << errors_[0];
}

TEST_F(ReadAssetTest, AManifestThatIsNoFileIsRefused) {
    fs::remove(PathOf(engine::AssetManifest::kFileName));
    // The name now exists but is a directory, a different case from the absent manifest tested
    // above.
    fs::create_directory(PathOf(engine::AssetManifest::kFileName));
    engine::ForgetAssetManifest();
    EXPECT_FALSE(engine::CheckAssetManifest());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("a folder, not a file"), std::string::npos) << errors_[0];
}

TEST_F(ReadAssetTest, AFileOutsideTheAssetFolderIsReadAsItIs) {
    const fs::path outside = root_ / "system-font.ttf";
    std::ofstream(outside) << "any";
    EXPECT_TRUE(ReadAsset(outside.string(), 1024).ok());
    // This path begins with the asset folder's name, yet ".." leads out of it, so comparing
    // prefixes of the unresolved text would wrongly hold the file to the manifest.
    EXPECT_TRUE(ReadAsset(Dir() + "/../system-font.ttf", 1024).ok());
}

}  // namespace

// The installed package links its font to the system's copy, which a system update may
// change; a link that stays inside the folder is still held to the manifest.
TEST_F(ReadAssetTest, ALinkLeadingOutOfTheFolderIsReadAsItIsAndOneInsideIsStillChecked) {
    const fs::path system = root_ / "system-font.ttf";
    std::ofstream(system, std::ios::binary) << "a newer font";
    // create_symlink fails when the name is taken, so the real file has to go first.
    fs::remove(PathOf("font/Quicksand-Bold.ttf"));
    fs::create_symlink(system, PathOf("font/Quicksand-Bold.ttf"));
    const FileBytes linked = ReadAsset(PathOf("font/Quicksand-Bold.ttf"), 1024);
    ASSERT_TRUE(linked.ok()) << linked.error;
    // These are 12 bytes where the manifest lists 4 under the link's name, so a successful read
    // shows that the entry was not applied.
    EXPECT_EQ(linked.text(), "a newer font");

    Write("sounds/Other.ogg", "not win");
    fs::remove(PathOf("sounds/SoundWin.ogg"));
    // A relative target is resolved from the link's own folder, so this leads to sounds/Other.ogg,
    // still inside the assets. Its 7 bytes are not what the manifest lists for SoundWin.ogg, and
    // Other.ogg has no entry.
    fs::create_symlink("Other.ogg", PathOf("sounds/SoundWin.ogg"));
    EXPECT_FALSE(ReadAsset(PathOf("sounds/SoundWin.ogg"), 1024).ok());
}
