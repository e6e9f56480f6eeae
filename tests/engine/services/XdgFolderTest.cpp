// Where the progress and the log go by default: the XDG folders from the environment, and
// never the asset folder, inside it or around it, whatever prefix the game is installed to.
#include "engine/services/XdgFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/FilePrefs.h"
#include "tests/ScopedEnv.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;

TEST(XdgFolderTest, ProgressAndLogGoToTheAbsoluteXdgFoldersAndStayClearOfTheAssets) {
    struct Case {
        const char* data;   // XDG_DATA_HOME, nullptr: unset
        const char* state;  // XDG_STATE_HOME
        const char* home;
        const char* assets;
        const char* prefs;
        const char* log;
    };
    const Case cases[] = {
        // The environment alone.
        {"/d", "/s", "/h", "", "/d/critter-link/prefs", "/s/critter-link/critter-link.log"},
        {"/d//", "/s/", "/h", "", "/d/critter-link/prefs", "/s/critter-link/critter-link.log"},
        {nullptr, nullptr, "/h", "", "/h/.local/share/critter-link/prefs",
         "/h/.local/state/critter-link/critter-link.log"},
        {"", "", "/h/", "", "/h/.local/share/critter-link/prefs",
         "/h/.local/state/critter-link/critter-link.log"},
        // Relative XDG folders are ignored, as the XDG rules ask.
        {"d", "./s", "/h", "", "/h/.local/share/critter-link/prefs",
         "/h/.local/state/critter-link/critter-link.log"},
        {nullptr, nullptr, nullptr, "", "critter-link-prefs", "critter-link.log"},
        {"rel", "rel", "rel", "", "critter-link-prefs", "critter-link.log"},
        {"/d", nullptr, nullptr, "", "/d/critter-link/prefs", "critter-link.log"},
        // Installed to ~/.local: the assets are the data folder itself, or inside it.
        {nullptr, nullptr, "/h", "/h/.local/share/critter-link",
         "/h/.local/share/critter-link-progress/prefs",
         "/h/.local/state/critter-link/critter-link.log"},
        {nullptr, nullptr, "/h", "/h/.local/share/critter-link/",
         "/h/.local/share/critter-link-progress/prefs",
         "/h/.local/state/critter-link/critter-link.log"},
        {nullptr, nullptr, "/h", "/h/.local/share/./critter-link/../critter-link",
         "/h/.local/share/critter-link-progress/prefs",
         "/h/.local/state/critter-link/critter-link.log"},
        {nullptr, nullptr, "/h", "/h/.local/share/critter-link/assets",
         "/h/.local/share/critter-link/progress/prefs",
         "/h/.local/state/critter-link/critter-link.log"},
        {"/d", nullptr, "/h", "/d/critter-link", "/d/critter-link-progress/prefs",
         "/h/.local/state/critter-link/critter-link.log"},
        // Elsewhere, or only alike in name: no clash.
        {nullptr, nullptr, "/h", "/h/.local/share/games/critter-link",
         "/h/.local/share/critter-link/prefs", "/h/.local/state/critter-link/critter-link.log"},
        {nullptr, nullptr, "/h", "/h/.local/share/critter-linked",
         "/h/.local/share/critter-link/prefs", "/h/.local/state/critter-link/critter-link.log"},
        {nullptr, nullptr, "/h", "/usr/share/critter-link", "/h/.local/share/critter-link/prefs",
         "/h/.local/state/critter-link/critter-link.log"},
        // Assets in the state folder keep the log out of them.
        {"/d", "/s", "/h", "/s/critter-link", "/d/critter-link/prefs",
         "/s/critter-link-log/critter-link.log"},
        // An asset folder around every candidate: no folder of ours there at all.
        {"/d", "/s", "/h", "/", "critter-link-prefs", "critter-link.log"},
    };
    ScopedEnv data("XDG_DATA_HOME"), state("XDG_STATE_HOME"), home("HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.data ? c.data : "(unset)") + " | " +
                     (c.state ? c.state : "(unset)") + " | " + (c.home ? c.home : "(unset)") +
                     " | assets " + c.assets);
        data.Set(c.data);
        state.Set(c.state);
        home.Set(c.home);
        EXPECT_EQ(FilePrefs::DefaultPath(c.assets), c.prefs);
        EXPECT_EQ(XdgFolder::LogFile(c.assets), c.log);
    }
}

// The folders as they are on disk: an asset folder named through a link or relative to the
// working directory is still the data folder.
TEST(XdgFolderTest, AnAssetFolderReachedThroughALinkOrARelativePathStillCounts) {
    std::string pattern = ::testing::TempDir() + "critter-xdg-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = fs::canonical(pattern);
    fs::create_directories(root / "share/critter-link");
    fs::create_directory_symlink(root / "share/critter-link", root / "assets-link");
    // The data folder itself named through a link.
    fs::create_directory_symlink(root / "share", root / "data-link");
    const fs::path before = fs::current_path();
    fs::current_path(root);

    ScopedEnv data("XDG_DATA_HOME");
    const std::string moved = (root / "share/critter-link-progress/prefs").string();
    data.Set((root / "share").c_str());
    EXPECT_EQ(FilePrefs::DefaultPath((root / "assets-link").string()), moved);
    EXPECT_EQ(FilePrefs::DefaultPath("share/critter-link"), moved);
    EXPECT_EQ(FilePrefs::DefaultPath("assets-link/"), moved);
    data.Set((root / "data-link").c_str());
    EXPECT_EQ(FilePrefs::DefaultPath((root / "share/critter-link").string()),
              (root / "data-link/critter-link-progress/prefs").string());
    EXPECT_EQ(FilePrefs::DefaultPath("share"), "critter-link-prefs");

    fs::current_path(before);
    fs::remove_all(root);
}

}  // namespace
}  // namespace engine
