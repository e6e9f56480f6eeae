// No tofu: every text of every shipped catalogue, English included, maps each of its letters
// to a font of the generated set through the fallback chain the renderer draws with, in that
// language's order. A catalogue with a letter no font has fails, naming language, key and
// letter.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontChain.h"
#include "engine/render/Fonts.h"
#include "engine/render/TextFit.h"
#include "engine/text/Catalogue.h"
#include "flow/Message.h"
#include "tests/assets/GeneratedFonts.h"

namespace engine {
namespace {

std::string Describe(uint32_t codepoint, std::string_view text, std::size_t begin,
                     std::size_t end) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codepoint));
    return std::string(hex) + " '" + std::string(text.substr(begin, end - begin)) + "'";
}

class CatalogueGlyphsTest : public GeneratedFonts {
  protected:
    void TearDown() override {
        Catalogue::Reset();
        GeneratedFonts::TearDown();
    }

    // "<language> <key>: no font has U+XXXX 'c'" for each letter of the run's catalogue that
    // would be drawn as the stand-in.
    std::vector<std::string> MissingLetters() {
        const std::string language = Catalogue::language();
        Fonts::SetLanguage(language);
        FontChain chain;
        EXPECT_TRUE(chain.Load(Fonts::Chain()));
        std::vector<std::string> missing;
        for (const game::Message& m : game::msg::kAll) {
            const std::string text = m.Text();
            for (std::size_t i = 0; i < text.size();) {
                const std::size_t at = i;
                const uint32_t cp = TextFit::NextCodepoint(text, i);
                if (cp == '\n' || chain.Find(cp).face >= 0) continue;
                missing.push_back(language + " " + std::string(m.key) + ": no font has " +
                                  Describe(cp, text, at, i));
            }
        }
        return missing;
    }
};

TEST_F(CatalogueGlyphsTest, EveryLetterOfEveryShippedLanguageHasAFont) {
    const std::vector<std::string> shipped = Catalogue::Shipped();
    ASSERT_GE(shipped.size(), 12u);
    for (const std::string& code : shipped) {
        ASSERT_TRUE(Catalogue::Load(code)) << code;
        ASSERT_EQ(Catalogue::language(), code);
        for (const std::string& problem : MissingLetters()) ADD_FAILURE() << problem;
    }
}

TEST_F(CatalogueGlyphsTest, ACatalogueWithALetterNoFontHasIsNamedWithItsKeyAndLetter) {
    struct Case {
        const char* code;
        const char* catalogue;
        std::vector<std::string> missing;
    } const cases[] = {
        // A runic letter in a button: no font of the set has any.
        {"xx",
         "critter-catalogue 1\nhome.play\tPL\xE1\x9A\xA0Y\nhome.exit\tExit\n",
         {"xx home.play: no font has U+16A0 '\xE1\x9A\xA0'"}},
        // Japanese drawn with kana the catalogues never use is tofu too: the fonts are cut.
        {"ja",
         "critter-catalogue 1\nwin.title\t\xE3\x82\x94!\n",
         {"ja win.title: no font has U+3094 '\xE3\x82\x94'"}},
        // Every script the set carries, nothing missing.
        {"yy",
         "critter-catalogue 1\nhome.play\tИграть\nhome.rate\t평가\nhome.more\tもっと\n"
         "home.exit\t退出\npause.title\tDuraklatıldı\nwin.title\tŚwietnie!\n",
         {}},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<Catalogue> parsed = Catalogue::Parse(c.catalogue, error);
        ASSERT_TRUE(parsed.has_value()) << c.code << ": " << error;
        Catalogue::Use(std::move(*parsed), c.code);
        EXPECT_EQ(MissingLetters(), c.missing) << c.code;
    }
}

}  // namespace
}  // namespace engine
