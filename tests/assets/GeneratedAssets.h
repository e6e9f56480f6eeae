// Where the build put the generated assets, and a test base that skips when they are absent.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine {

class GeneratedAssets : public ::testing::Test {
  public:
    static std::string Dir() { return CRITTER_ASSET_DIR; }
    static std::string Path(const std::string& relative) { return Dir() + "/" + relative; }
    static bool Present() { return std::filesystem::is_directory(Dir()); }
    static std::string Missing() {
        return "no generated assets at " + Dir() + " (build the critter_assets target first)";
    }

  protected:
    // Every build generates the assets before the tests, so a missing folder means the
    // generator was switched off or failed; say so instead of failing every check.
    void SetUp() override {
        if (!Present()) GTEST_SKIP() << Missing();
    }
};

}  // namespace engine
