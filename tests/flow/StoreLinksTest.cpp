// Store addresses: their shape, the query encoding, and that the opener accepts them.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/App.h"
#include "flow/StoreLinks.h"

namespace {

using game::StoreLinks;

// Checks the two store addresses as complete texts, the percent encoding they are built with, and
// that the application's own address check accepts the results. The developer name contains
// spaces, so its address also shows that a space becomes %20 and not a plus sign.
TEST(StoreLinks, PointAtTheDetailsPageOfOurIdentifierAndTheDeveloperPageOfOurAccount) {
    EXPECT_EQ(StoreLinks::DetailsUrl(),
              "https://play.google.com/store/apps/details?id=" + engine::App::identifier());
    EXPECT_EQ(StoreLinks::DeveloperUrl(),
              "https://play.google.com/store/apps/developer?id=Critter%20Link%20Games");
    EXPECT_TRUE(engine::App::IsSafeUrl(StoreLinks::DetailsUrl()));
    EXPECT_TRUE(engine::App::IsSafeUrl(StoreLinks::DeveloperUrl()));
}

TEST(StoreLinks, KeepUnreservedCharactersAndPercentEncodeEveryOtherByte) {
    struct Case {
        const char* raw;
        const char* encoded;
    };
    // The last rows cover single bytes: \x01 must keep its leading zero as %01, and \xFF must give
    // %FF even where char is signed and the byte is negative. Empty text stays empty.
    for (const Case c : {Case{"app.critter_link-2~x", "app.critter_link-2~x"}, Case{"a b", "a%20b"},
                         Case{"a+b&c=d?e#f/g%h", "a%2Bb%26c%3Dd%3Fe%23f%2Fg%25h"},
                         Case{"\"'\\`<>", "%22%27%5C%60%3C%3E"},
                         Case{"\xC3\xBC", "%C3%BC"},  // u with diaeresis in UTF-8
                         Case{"\x01\x7F\xFF", "%01%7F%FF"}, Case{"", ""}}) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(StoreLinks::PercentEncode(c.raw), c.encoded);
    }
    // Whatever the identifier, the address stays one plain https argument.
    const std::string odd = StoreLinks::DetailsUrl("x y'\"; rm -rf /\n");
    EXPECT_EQ(odd,
              "https://play.google.com/store/apps/details?id=x%20y%27%22%3B%20rm%20-rf%20%2F%0A");
    EXPECT_TRUE(engine::App::IsSafeUrl(odd));
}

}  // namespace
