// Every text of every screen, in every shipped language, inside its box on the smallest
// screens the game supports (the window's 360 x 472 and a 360 x 780 phone page): laid out by
// the rule the renderer draws with (engine/render/TextFit: wrap where the box has room, then
// shrink), with the advances of the game's fonts as the renderer's chain picks them. A
// pseudo-language of accented texts 40 % longer than the English proves the check finds texts that
// do not fit.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/render/FontChain.h"
#include "engine/render/FontFace.h"
#include "engine/render/Fonts.h"
#include "engine/render/Text.h"
#include "engine/render/TextFit.h"
#include "engine/scene/Scene.h"
#include "engine/services/App.h"
#include "engine/text/Catalogue.h"
#include "engine/ui/WidgetLayout.h"
#include "flow/Message.h"
#include "platform/headless/HeadlessDriver.h"
#include "scene/GameScene.h"
#include "tests/GameWorld.h"

namespace {

using engine::Catalogue;
using engine::TextFit;

struct Screen {
    int width, height;
};
constexpr Screen kScreens[] = {{360, 472}, {360, 780}};

// The game's fonts as the renderer measures them: each letter's advance from the first font
// of the chain that has it (in the run's language's order), the stand-in's for a letter none
// has, and the Latin font's kerning.
class FontMeasure {
  public:
    FontMeasure() {
        const std::string saved = engine::Resources::root();
        engine::Resources::SetRoot(CRITTER_ASSET_DIR);
        ok_ = engine::Fonts::Require(std::string(CRITTER_ASSET_DIR) + "/font");
        engine::Resources::SetRoot(saved);
    }
    ~FontMeasure() { engine::Fonts::SetLanguage(""); }
    bool ok() const { return ok_; }
    // Orders the chain for the run's language.
    void Follow(const std::string& language) {
        engine::Fonts::SetLanguage(language);
        ok_ = ok_ && chain_.Load(engine::Fonts::Chain());
    }
    float lineStep() const {
        return (chain_.ascent() - chain_.descent() + chain_.lineGap()) /
               engine::FontFace::kBakePixels;
    }
    float Advance(uint32_t prev, uint32_t cp) {
        return chain_.Find(cp).advance + chain_.Kern(prev, cp);
    }

  private:
    engine::FontChain chain_;
    bool ok_ = false;
};

// The widest numbers the texts take: level 200, page 10 of 10.
std::string WithWidestNumbers(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (!digit) {
            out += text[i];
        } else if (i == 0 || text[i - 1] < '0' || text[i - 1] > '9') {
            out += "200";
        }
    }
    return out;
}

// Accented letters and 40 % more of them, placeholders and line breaks kept.
std::string Pseudo(std::string_view english) {
    static const std::map<char, std::string> accents = {
        {'a', "á"}, {'e', "é"}, {'i', "í"}, {'o', "ö"}, {'u', "ü"}, {'y', "ý"}, {'n', "ñ"},
        {'c', "ç"}, {'A', "Å"}, {'E', "É"}, {'I', "Ï"}, {'O', "Ø"}, {'U', "Û"}, {'Y', "Ý"},
        {'N', "Ñ"}, {'C', "Ç"}, {'L', "Ĺ"}, {'S', "Š"}, {'Z', "Ž"}, {'R', "Ŕ"}};
    std::string out;
    int letters = 0;
    bool inPlaceholder = false;
    for (const char c : english) {
        inPlaceholder = c == '{' || (inPlaceholder && c != '}');
        const auto it = accents.find(c);
        out += it != accents.end() && !inPlaceholder ? it->second : std::string(1, c);
        letters += std::isalpha(static_cast<unsigned char>(c)) && !inPlaceholder;
    }
    for (int i = 0; i < (letters * 2 + 4) / 5; ++i) out += "ŵ";
    return out;
}

Catalogue PseudoCatalogue() {
    std::string body(Catalogue::kMagic);
    for (const game::Message& m : game::msg::kAll) {
        std::string text = Pseudo(m.english);
        std::string escaped;
        for (const char c : text) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
        body += "\n" + std::string(m.key) + "\t" + escaped;
    }
    std::string error;
    std::optional<Catalogue> c = Catalogue::Parse(body + "\n", error);
    EXPECT_TRUE(c) << error;
    return c ? std::move(*c) : Catalogue();
}

struct Overflow {
    std::string where;  // screen, node and text
};

// Builds the game's scene in the run's language on `screen` and checks each text of every
// screen, shown or not, in its rectangle.
std::vector<Overflow> Overflows(FontMeasure& font, Screen screen) {
    game::test::GameWorld world{3};
    engine::App::SetScreen({screen.width, screen.height});
    engine::Scene scene;
    game::GameScene::Build(scene);
    scene.Awaken();
    // Long enough for the banner to arrive: its strip and the strip's texts take their size.
    engine::HeadlessDriver(scene).StepSeconds(1.5);
    std::vector<Overflow> found;
    const auto advance = [&](uint32_t prev, uint32_t cp) { return font.Advance(prev, cp); };
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
        if (const engine::Text* t = n.GetComponent<engine::Text>()) {
            const std::optional<engine::WidgetLayout::Widget> w = engine::WidgetLayout::Locate(n);
            const std::string text = WithWidestNumbers(t->text);
            if (w && !text.empty()) {
                const TextFit::Fit fit =
                    TextFit::Size(text, t->fontSize, t->wrap, w->size,
                                  engine::FontFace::kBakePixels, font.lineStep(), advance);
                if (!fit.fits) {
                    found.push_back(
                        {std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " +
                         (n.parent() ? n.parent()->name() + "/" : "") + n.name() + " \"" + text +
                         "\": " + std::to_string(fit.width) + " x " + std::to_string(fit.height) +
                         " at size " + std::to_string(fit.size) + " in " +
                         std::to_string(w->size.x) + " x " + std::to_string(w->size.y)});
                }
            }
        }
        for (std::size_t i = 0; i < n.childCount(); ++i) walk(n.child(i));
    };
    walk(scene.root());
    return found;
}

class TextOverflowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRoot_ = engine::Resources::root();
        ASSERT_TRUE(font_.ok());
    }
    void TearDown() override {
        Catalogue::Reset();
        engine::Resources::SetRoot(savedRoot_);
    }

    FontMeasure font_;
    std::string savedRoot_;
};

TEST_F(TextOverflowTest, EveryTextOfEveryLanguageFitsItsBoxOnTheSmallestScreens) {
    for (const std::string& code : Catalogue::Shipped()) {
        SCOPED_TRACE(code);
        engine::Resources::SetRoot(CRITTER_ASSET_DIR);
        ASSERT_TRUE(Catalogue::Load(code));
        font_.Follow(code);
        ASSERT_TRUE(font_.ok());
        for (const Screen screen : kScreens) {
            for (const Overflow& o : Overflows(font_, screen)) ADD_FAILURE() << o.where;
        }
    }
}

TEST_F(TextOverflowTest, TextsFortyPercentLongerThanTheEnglishAreFoundOverflowing) {
    Catalogue::Use(PseudoCatalogue(), "pseudo");
    font_.Follow("pseudo");
    ASSERT_TRUE(font_.ok());
    std::size_t overflowing = 0;
    for (const Screen screen : kScreens) overflowing += Overflows(font_, screen).size();
    EXPECT_GT(overflowing, 0u) << "the check passes texts 40 % longer than the English";
}

}  // namespace
