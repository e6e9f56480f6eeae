// The compiled catalogue is read as untrusted input: a well-formed one gives its texts, any
// fault refuses the whole file, and the English at each lookup fills what a language lacks.
#include "engine/text/Catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/services/Log.h"

namespace {

using engine::Catalogue;

std::string Cat(const std::string& body) {
    return std::string(Catalogue::kMagic) + "\n" + body;
}

TEST(CatalogueTest, AWellFormedCatalogueGivesEachKeysTextWithItsEscapesUndone) {
    std::string error;
    // The compiler halves the backslashes first: "\\n" reaches the parser as a backslash and an n,
    // which become a line feed, and "\\\\" arrives as two backslashes, which become one.
    const auto c = Catalogue::Parse(
        Cat("home.play\tSPIELEN\nads.card\tPlatzhalter für\\nVollbild\\\\werbung\nb\t\\t\n"),
        error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->size(), 3u);
    EXPECT_EQ(c->Find("home.play"), "SPIELEN");
    EXPECT_EQ(c->Find("ads.card"), "Platzhalter für\nVollbild\\werbung");
    EXPECT_EQ(c->Find("b"), "\t");
    // Keys match whole: neither a prefix of a stored key nor a longer key that starts with one
    // finds its text, and a miss gives an empty string.
    EXPECT_EQ(c->Find("home"), "");
    EXPECT_EQ(c->Find("home.play.x"), "");
}

TEST(CatalogueTest, AnyFaultRefusesTheWholeFileAndSaysWhere) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // The byte cases are malformed or barred UTF-8: C0 AF spells a slash in two bytes, ED A0 80 is
    // U+D800, F4 90 80 80 is U+110000 and C2 85 is U+0085. The NUL case passes its length of 6, or
    // the string would end at the NUL. The size case fills the cap with the body alone, so the
    // magic line takes it over.
    const std::vector<Case> cases = {
        {"no magic line", "home.play\tPLAY\n", "not a catalogue"},
        {"another version", "critter-catalogue 2\nhome.play\tPLAY\n", "not a catalogue"},
        {"empty file", "", "not a catalogue"},
        {"no tab", Cat("home.play PLAY\n"), "line 2: no tab"},
        {"empty key", Cat("\tPLAY\n"), "line 2: a key"},
        {"upper-case key", Cat("Home.play\tPLAY\n"), "line 2: a key"},
        {"key with a slash", Cat("../x\tPLAY\n"), "line 2: a key"},
        {"unknown escape", Cat("a\tx\\q\n"), "line 2: an unknown escape"},
        {"escape cut at the end", Cat("a\tx\\"), "line 2: an unknown escape"},
        {"control character", Cat("a\tx\x01y\n"), "line 2: a byte"},
        {"raw carriage return", Cat("a\tx\r\n"), "line 2: a byte"},
        {"NUL", Cat(std::string("a\tx\0y\n", 6)), "line 2: a byte"},
        {"lone continuation byte", Cat("a\t\x80\n"), "line 2: a byte"},
        {"cut sequence", Cat("a\t\xC3\n"), "line 2: a byte"},
        {"overlong slash", Cat("a\t\xC0\xAF\n"), "line 2: a byte"},
        {"surrogate", Cat("a\t\xED\xA0\x80\n"), "line 2: a byte"},
        {"past U+10FFFF", Cat("a\t\xF4\x90\x80\x80\n"), "line 2: a byte"},
        {"C1 control", Cat("a\t\xC2\x85\n"), "line 2: a byte"},
        {"a key twice", Cat("a\tone\nb\ttwo\na\tthree\n"), "the key a comes twice"},
        {"too large", Cat(std::string(Catalogue::kMaxBytes, 'x')), "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Catalogue::Parse(c.bytes, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(CatalogueTest, MoreEntriesThanTheCapAreRefused) {
    std::string body;
    // The <= makes one entry more than the cap. The keys all differ, so a repeated key cannot be
    // the reason for the refusal.
    for (std::size_t i = 0; i <= Catalogue::kMaxEntries; ++i)
        body += "k" + std::to_string(i) + "\tx\n";
    std::string error;
    EXPECT_FALSE(Catalogue::Parse(Cat(body), error));
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
}

TEST(CatalogueTest, TheRunsLanguageFallsBackToEnglishForMissingAndEmptyKeys) {
    std::string error;
    // home.exit is there with an empty text and home.more is not there at all; both must give the
    // English passed to Tr.
    auto c = Catalogue::Parse(Cat("home.play\tJOUER\nhome.exit\t\n"), error);
    ASSERT_TRUE(c) << error;
    // Use is handed the moved catalogue, so c must not be read after this.
    Catalogue::Use(std::move(*c), "fr");
    EXPECT_EQ(Catalogue::language(), "fr");
    EXPECT_EQ(Catalogue::Tr("home.play", "PLAY"), "JOUER");
    EXPECT_EQ(Catalogue::Tr("home.exit", "Exit"), "Exit");
    EXPECT_EQ(Catalogue::Tr("home.more", "More"), "More");
    // Without this, later tests in the same process would still look texts up in the French
    // catalogue.
    Catalogue::Reset();
    EXPECT_EQ(Catalogue::language(), "en");
    EXPECT_EQ(Catalogue::Tr("home.play", "PLAY"), "PLAY");
}

TEST(CatalogueTest, PlaceholdersAreFilledWhereverTheTranslationPutsThem) {
    EXPECT_EQ(Catalogue::Format("L E V E L  {n}", {{"n", "12"}}), "L E V E L  12");
    EXPECT_EQ(Catalogue::Format("第 {n} 关", {{"n", "3"}}), "第 3 关");
    EXPECT_EQ(Catalogue::Format("%{n}", {{"n", "40"}}), "%40");
    // One name is the start of the other and the values come in another order than the text, so
    // names must match up to the closing brace, not by prefix or position.
    EXPECT_EQ(Catalogue::Format("{pages}: {page}", {{"page", "2"}, {"pages", "9"}}), "9: 2");
    // Braces that name nothing given stay, so a slip shows on screen rather than vanishing.
    EXPECT_EQ(Catalogue::Format("{x} {n} {n", {{"n", "1"}}), "{x} 1 {n");
}

TEST(CatalogueTest, AMissingOrUnknownLanguageLeavesTheGameInEnglishWithALine) {
    const std::string savedRoot = engine::Resources::root();
    // With no such directory, "de" fails because its file is missing, while the path-like name is
    // refused as no language. "en" still loads and logs no error, which keeps the count at two.
    engine::Resources::SetRoot("/nonexistent-critter-assets");
    std::vector<std::string> errors;
    engine::Log::SetCapture([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    EXPECT_FALSE(Catalogue::Load("de"));
    EXPECT_FALSE(Catalogue::Load("../../etc/passwd"));
    EXPECT_TRUE(Catalogue::Load("en"));
    // The capture holds a reference to the local errors, so it is removed before that goes away,
    // and before the ASSERT below, which leaves the test at once when it fails.
    engine::Log::SetCapture(nullptr);
    engine::Resources::SetRoot(savedRoot);
    EXPECT_EQ(Catalogue::language(), "en");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("de.cat"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("no language"), std::string::npos) << errors[1];
}

}  // namespace
