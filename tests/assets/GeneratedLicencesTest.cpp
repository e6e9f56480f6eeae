// The licence texts the generated assets carry with them, one per source.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/assets/GeneratedAssets.h"

namespace engine {
namespace {

using GeneratedLicencesTest = GeneratedAssets;

// Each check looks for one telling phrase, not the whole text.
TEST_F(GeneratedLicencesTest, EverySourceShipsItsLicenceTextBesideTheAssets) {
    // A file that is absent or unreadable comes back as an empty string, in which find() gives
    // npos, so a missing licence fails the same check as a wrong one. Path is static, so the
    // lambda needs no capture.
    const auto text = [](const std::string& file) {
        std::ifstream in(Path("licenses/" + file));
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(text("Apache-2.0.txt").find("Apache License"), std::string::npos);
    EXPECT_NE(text("Quicksand-OFL.txt").find("Open Font License"), std::string::npos);
    EXPECT_NE(text("fluent-emoji-flat.txt").find("Copyright (c) Microsoft Corporation"),
              std::string::npos);
    EXPECT_NE(text("noto.txt").find("Apache-2.0"), std::string::npos);
    EXPECT_NE(text("material-symbols.txt").find("Apache-2.0"), std::string::npos);
    EXPECT_NE(text("NOTICE").find("Quicksand"), std::string::npos);
}

}  // namespace
}  // namespace engine
