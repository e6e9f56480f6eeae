// The asset manifest read as hostile input: only lines exactly as the generator writes them
// are taken, and a file passes only with the size and digest its line gives.
#include "engine/assets/AssetManifest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Sha256.h"

namespace {

using engine::AssetManifest;
using engine::Sha256;

// Feeds manifest texts to AssetManifest::Parse and file contents to Check, and compares what comes
// back with tables of expected messages. Every text is put together from kHeader and lines that
// mostly carry kAbc. The parser cases read no file, so there the digest only has to look right; in
// the last test it has to match the content. Parsed folds a parse into one string, which lets the
// refusal table run through a single loop.
const std::string kHeader = std::string(AssetManifest::kHeader) + "\n";
// The SHA-256 of "abc".
const std::string kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Gives "ok" for a manifest that was taken and the parser's message for one that was refused. It
// also holds Parse to its contract on every call: the error is empty exactly when a manifest is
// returned.
std::string Parsed(const std::string& text) {
    std::string error;
    const std::optional<AssetManifest> manifest = AssetManifest::Parse(text, error);
    EXPECT_EQ(manifest.has_value(), error.empty()) << error;
    return manifest ? "ok" : error;
}

TEST(AssetManifestTest, LinesAsTheGeneratorWritesThemAreTaken) {
    std::string error;
    // The three lines sit on the edges of what is allowed: a size of 0, punctuation and digits in
    // a path, and 1073741824 (2^30), the largest size taken; the refusal table has one byte more.
    // The same digest may stand on several lines, only paths have to differ.
    const std::optional<AssetManifest> manifest =
        AssetManifest::Parse(kHeader + kAbc + " 3 sounds/SoundWin.ogg\n" + kAbc +
                                 " 0 font/a-b_c.d~1.ttf\n" + kAbc + " 1073741824 x\n",
                             error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_EQ(manifest->size(), 3u);
}

TEST(AssetManifestTest, AnyLineNotAsTheGeneratorWritesItRefusesTheWholeManifestNamingTheLine) {
    const std::string good = kAbc + " 3 ui/panel.png\n";
    const struct {
        const char* what;
        // Each text departs from the format in one way, and the message shows which check caught
        // it. With two spaces the size field is the empty one, so the size is blamed; a carriage
        // return counts as part of the path. 18446744073709551617 is 2^64 + 1, which would wrap
        // round to an acceptable 1 if the overflow went unnoticed.
        std::string text;
        // Only the start of the message, so the parser may add detail after it.
        const char* error;
    } cases[] = {
        {"an empty file", "", "line 1: the file is empty"},
        {"another format's first line", "sha256 size path\n" + good, "line 1: not a manifest"},
        {"the header alone", kHeader, "line 1: the manifest lists no files"},
        {"a last line without its end", kHeader + good + kAbc + " 3 ui/ribbon.png",
         "line 3: the last line has no line end"},
        {"Windows line ends", kHeader + kAbc + " 3 ui/panel.png\r\n", "line 2: the path"},
        {"a blank line", kHeader + "\n" + good, "line 2: not \"<sha256> <size> <path>\""},
        {"two fields", kHeader + kAbc + " 3\n", "line 2: not \"<sha256> <size> <path>\""},
        {"upper-case hex", kHeader + "BA7816BF" + kAbc.substr(8) + " 3 a\n", "line 2: the digest"},
        {"a short digest", kHeader + kAbc.substr(1) + " 3 a\n", "line 2: the digest"},
        {"a long digest", kHeader + kAbc + "0 3 a\n", "line 2: the digest"},
        {"a non-hex digit", kHeader + "g" + kAbc.substr(1) + " 3 a\n", "line 2: the digest"},
        {"a size with a leading zero", kHeader + kAbc + " 03 a\n", "line 2: the size"},
        {"a signed size", kHeader + kAbc + " +3 a\n", "line 2: the size"},
        {"a negative size", kHeader + kAbc + " -3 a\n", "line 2: the size"},
        {"a size past the cap", kHeader + kAbc + " 1073741825 a\n", "line 2: the size"},
        {"a size past 64 bits", kHeader + kAbc + " 18446744073709551617 a\n", "line 2: the size"},
        {"two spaces", kHeader + kAbc + "  3 a\n", "line 2: the size"},
        {"an empty path", kHeader + kAbc + " 3 \n", "line 2: the path"},
        {"a path with a space", kHeader + kAbc + " 3 a b\n", "line 2: the path"},
        {"a trailing space", kHeader + kAbc + " 3 a \n", "line 2: the path"},
        {"an absolute path", kHeader + kAbc + " 3 /etc/passwd\n", "line 2: the path"},
        {"a step up", kHeader + kAbc + " 3 ../prefs\n", "line 2: the path"},
        {"a step up inside", kHeader + kAbc + " 3 ui/../../prefs\n", "line 2: the path"},
        {"a dot segment", kHeader + kAbc + " 3 ./ui/panel.png\n", "line 2: the path"},
        {"a double slash", kHeader + kAbc + " 3 ui//panel.png\n", "line 2: the path"},
        {"a trailing slash", kHeader + kAbc + " 3 ui/\n", "line 2: the path"},
        {"a backslash", kHeader + kAbc + " 3 ui\\..\\x\n", "line 2: the path"},
        {"a NUL", kHeader + kAbc + " 3 ui/pa" + std::string(1, '\0') + "nel.png\n",
         "line 2: the path"},
        {"a byte past ASCII", kHeader + kAbc + " 3 ui/p\xc3\xa4nel.png\n", "line 2: the path"},
        {"a path past 255 bytes", kHeader + kAbc + " 3 " + std::string(256, 'a') + "\n",
         "line 2: the path"},
        {"a file listed twice", kHeader + good + kAbc + " 4 ui/x.png\n" + good,
         "line 4: ui/panel.png is listed twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string result = Parsed(c.text);
        // rfind from position 0 can match only at the very start, giving 0 or npos. A text wrongly
        // taken gives "ok", which starts with none of the expected messages, so it fails here too.
        EXPECT_EQ(result.rfind(c.error, 0), 0u) << result;
    }
}

TEST(AssetManifestTest, AFilePassesOnlyWithTheListedSizeAndDigest) {
    std::string error;
    const std::optional<AssetManifest> manifest =
        AssetManifest::Parse(kHeader + kAbc + " 3 sounds/SoundWin.ogg\n", error);
    // Has to stop the test on failure, since the loop below dereferences the manifest.
    ASSERT_TRUE(manifest) << error;
    const auto bytes = [](const std::string& s) {
        return std::vector<uint8_t>(s.begin(), s.end());
    };
    // "abd" has the listed length, so only the digest can refuse it, while "abcd" and the empty
    // content are refused by their size. Names are compared as written: a path that would resolve
    // to the listed file is still not listed.
    const struct {
        const char* name;
        std::string content;
        const char* why;
    } cases[] = {
        {"sounds/SoundWin.ogg", "abc", ""},
        {"sounds/SoundWin.ogg", "abd", "its SHA-256 is not the one the asset manifest lists"},
        {"sounds/SoundWin.ogg", "abcd", "4 bytes where the asset manifest lists 3"},
        {"sounds/SoundWin.ogg", "", "0 bytes where the asset manifest lists 3"},
        {"sounds/SoundLose.ogg", "abc", "not listed in the asset manifest"},
        {"SoundWin.ogg", "abc", "not listed in the asset manifest"},
        {"sounds/../sounds/SoundWin.ogg", "abc", "not listed in the asset manifest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " holding \"" + c.content + "\"");
        const std::string why = manifest->Check(c.name, bytes(c.content));
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        // An empty expected text is a prefix of everything, so the check above would let any
        // refusal of the good file through; this one demands that both are empty or neither is.
        EXPECT_EQ(why.empty(), std::string(c.why).empty()) << why;
    }
}

}  // namespace
