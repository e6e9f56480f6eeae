// The game run as a ~/.local install runs it, with no --prefs: its assets are
// ~/.local/share/critter-link, so the progress goes beside them (and a store an earlier
// version left among them moves there, once) and the log goes to ~/.local/state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/ScopedEnv.h"
#include "tests/app/GameProcess.h"

namespace game {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Files(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        names.insert(fs::relative(e.path(), dir).string());
    }
    return names;
}

TEST(DefaultPathsTest, ALocalInstallKeepsProgressAndLogOutOfItsAssetsAndMovesAnOldStoreOnce) {
    std::string pattern = ::testing::TempDir() + "critter-paths-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path home = dir / "home";
    const fs::path assets = home / ".local/share/critter-link";
    fs::create_directories(assets.parent_path());
    fs::copy(CRITTER_ASSET_DIR, assets, fs::copy_options::recursive);
    fs::remove(assets / ".stamp");
    const std::set<std::string> shipped = Files(assets);
    std::ofstream(assets / "prefs") << "maxlevel=5\n";
    std::ofstream(assets / "prefs.lock");

    engine::test::ScopedEnv homeVar("HOME"), data("XDG_DATA_HOME"), state("XDG_STATE_HOME"),
        config("XDG_CONFIG_HOME");
    homeVar.Set(home.c_str());
    data.Set(nullptr);
    state.Set(nullptr);
    config.Set(nullptr);
    const auto run = [&] {
        return testing::WaitForGame(testing::StartGame(
            dir, {"--headless", "--frames", "3", "--seed", "1", "--assets", assets.string()}));
    };

    ASSERT_EQ(run(), 0) << testing::ReadText(dir / "stderr");
    const std::string err = testing::ReadText(dir / "stderr");
    const fs::path store = home / ".local/share/critter-link-progress/prefs";
    EXPECT_NE(err.find("prefs: moved " + (assets / "prefs").string() + " to " + store.string()),
              std::string::npos)
        << err;
    EXPECT_NE(testing::ReadText(store).find("maxlevel=5\n"), std::string::npos);
    EXPECT_EQ(Files(assets), shipped);  // deleting the assets now deletes no progress
    const fs::path log = home / ".local/state/critter-link/critter-link.log";
    EXPECT_NE(testing::ReadText(log).find("prefs: moved"), std::string::npos);

    ASSERT_EQ(run(), 0) << testing::ReadText(dir / "stderr");
    EXPECT_EQ(testing::ReadText(dir / "stderr").find("moved"), std::string::npos);
    EXPECT_EQ(Files(assets), shipped);
    EXPECT_NE(testing::ReadText(store).find("maxlevel=5\n"), std::string::npos);

    fs::remove_all(dir);
}

}  // namespace
}  // namespace game
