// The store's one move from where earlier versions kept it (among the assets of a ~/.local
// install) to its own folder: only the store's own files, once, and never from under a game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Log.h"
#include "engine/store/FilePrefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class FilePrefsMoveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "critter-move-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The old place is the asset folder of a ~/.local install.
        assets_ = root_ / "share/critter-link";
        from_ = (assets_ / "prefs").string();
        to_ = (root_ / "share/critter-link-progress/prefs").string();
        Log::SetCapture([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetCapture(nullptr);
        fs::remove_all(root_);
    }

    // Every file below the root with its bytes (a link as "-> target").
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(root_)) {
            const std::string name = fs::relative(e.path(), root_).string();
            if (e.is_symlink()) {
                files[name] = "-> " + fs::read_symlink(e.path()).string();
            } else if (e.is_regular_file()) {
                files[name] = Bytes(e.path());
            }
        }
        return files;
    }

    fs::path root_, assets_;
    std::string from_, to_;
    std::vector<std::string> lines_;
};

TEST_F(FilePrefsMoveTest, MovesTheStoreAndItsDamagedOriginalsOnceAndNothingElse) {
    Write(from_, "level=7\nmaxlevel=9\n");
    Write(from_ + ".bad", "damaged\n");
    Write(from_ + ".bad.1", "older\n");
    Write(from_ + ".lock", "");
    // The assets and what is only alike in name stay: they are not the store's.
    const std::vector<std::string> theirs = {
        "manifest.txt", "Images1/cat.png", "critter-link.log", "prefs.tmp",
        "prefs.bad.9",  "prefsbackup",     "prefs.bad.1.old"};
    for (const std::string& name : theirs) Write(assets_ / name, name);

    EXPECT_EQ(FilePrefs::MoveFromOldPlace(from_, to_), to_);
    EXPECT_EQ(Bytes(to_), "level=7\nmaxlevel=9\n");
    EXPECT_EQ(Bytes(to_ + ".bad"), "damaged\n");
    EXPECT_EQ(Bytes(to_ + ".bad.1"), "older\n");
    for (const char* gone : {"", ".bad", ".bad.1", ".lock"}) {
        EXPECT_FALSE(fs::exists(from_ + gone)) << from_ + gone;
    }
    for (const std::string& name : theirs) EXPECT_EQ(Bytes(assets_ / name), name) << name;
    std::map<std::string, std::string> files = Tree();
    EXPECT_EQ(files.size(), theirs.size() + 3u);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("moved " + from_ + " to " + to_ + " with its 2 damaged"),
              std::string::npos)
        << lines_[0];
    {
        FilePrefs moved(to_);  // it reads and owns the store where it now is
        EXPECT_TRUE(moved.ownsStore());
        EXPECT_EQ(moved.GetInt("level"), 7);
    }

    // Once: the next run finds the store moved and does nothing, saying nothing.
    lines_.clear();
    files = Tree();
    EXPECT_EQ(FilePrefs::MoveFromOldPlace(from_, to_), to_);
    EXPECT_EQ(Tree(), files);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(FilePrefsMoveTest, AStoreAlreadyMovedIsNeverReplacedByOneAtTheOldPlace) {
    Write(to_, "level=12\n");
    Write(from_, "level=3\n");  // an earlier version run since made a new one
    const auto before = Tree();
    EXPECT_EQ(FilePrefs::MoveFromOldPlace(from_, to_), to_);
    EXPECT_EQ(Tree(), before);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(FilePrefsMoveTest, NothingAtTheOldPlaceLeavesTheNewOneAndMakesNoFolder) {
    EXPECT_EQ(FilePrefs::MoveFromOldPlace(from_, to_), to_);
    EXPECT_FALSE(fs::exists(fs::path(to_).parent_path()));
    EXPECT_TRUE(lines_.empty());
}

// Two games started together: the one that waits for the other's move uses the new place and
// leaves nothing behind at the old one.
TEST_F(FilePrefsMoveTest, AGameStartedWhileAnotherMovesTheStoreWaitsAndUsesTheNewPlace) {
    Write(from_, "level=3\n");
    auto mover = std::make_unique<FilePrefs>(from_);  // holds the old lock as a mover does
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        fs::create_directories(fs::path(to_).parent_path());
        fs::rename(from_, to_);
        fs::remove(from_ + ".lock");
        mover.reset();
    });
    const std::string chosen = FilePrefs::MoveFromOldPlace(from_, to_);
    other.join();
    EXPECT_EQ(chosen, to_);
    EXPECT_EQ(Bytes(to_), "level=3\n");
    EXPECT_FALSE(fs::exists(from_ + ".lock"));
    EXPECT_TRUE(fs::is_empty(assets_));
}

TEST_F(FilePrefsMoveTest, AStoreThatCannotMoveNowIsUsedWhereItIsWithALine) {
    struct Case {
        const char* name;
        void (*make)(const std::string& from, const fs::path& root);
        const char* says;
    };
    const Case cases[] = {
        {"another game holds it", nullptr, "while another game holds it"},
        {"a link its owner put there",
         [](const std::string& from, const fs::path& root) {
             Write(root / "elsewhere/prefs", "level=3\n");
             fs::remove(from);
             fs::create_symlink(root / "elsewhere/prefs", from);
         },
         "not a plain file"},
        {"its new folder cannot be made",
         [](const std::string&, const fs::path& root) {
             Write(root / "share/critter-link-progress", "a file where the folder would go");
         },
         "cannot move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_ / "share");
        fs::remove_all(root_ / "elsewhere");
        Write(from_, "level=3\n");
        if (c.make) c.make(from_, root_);
        lines_.clear();
        std::unique_ptr<FilePrefs> other;
        if (!c.make) other = std::make_unique<FilePrefs>(from_);
        const auto before = Tree();
        lines_.clear();
        EXPECT_EQ(FilePrefs::MoveFromOldPlace(from_, to_), from_);
        // The store's own lock file may be made: the game locks it there in a moment anyway.
        auto after = Tree();
        if (!before.count("share/critter-link/prefs.lock"))
            after.erase("share/critter-link/prefs.lock");
        EXPECT_EQ(after, before);
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_[0].find(from_), std::string::npos) << lines_[0];
        EXPECT_NE(lines_[0].find(c.says), std::string::npos) << lines_[0];
    }
}

}  // namespace
}  // namespace engine
