// The game's texts and the translators' template are one list: every key the game looks up
// is in po/critter-link.pot with the same English, and every game key of the template is
// one the game looks up; each shipped language's compiled catalogue translates them all.
#include "flow/Message.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/text/Catalogue.h"

namespace {

// The template's one-line entries, key to English (the template keeps each on one line).
std::map<std::string, std::string> TemplateEntries() {
    std::ifstream in(std::string(CRITTER_SOURCE_DIR) + "/po/critter-link.pot");
    std::map<std::string, std::string> entries;
    std::string line, key;
    const auto quoted = [](const std::string& l, std::size_t from) {
        std::string out;
        for (std::size_t i = l.find('"', from) + 1; i < l.size() && l[i] != '"'; ++i) {
            if (l[i] == '\\' && i + 1 < l.size()) {
                ++i;
                out += l[i] == 'n' ? '\n' : l[i];
            } else {
                out += l[i];
            }
        }
        return out;
    };
    while (std::getline(in, line)) {
        if (line.rfind("msgctxt ", 0) == 0) key = quoted(line, 7);
        if (line.rfind("msgid ", 0) == 0 && !key.empty()) {
            entries[key] = quoted(line, 5);
            key.clear();
        }
    }
    return entries;
}

bool GameKey(const std::string& key) {
    return key.rfind("desktop.", 0) != 0 && key.rfind("appstream.", 0) != 0 &&
           key.rfind("web.", 0) != 0;
}

TEST(MessageTest, EveryGameTextIsInTheTemplateWithTheSameEnglishAndNoOtherIs) {
    const std::map<std::string, std::string> pot = TemplateEntries();
    ASSERT_FALSE(pot.empty()) << "no entries read from po/critter-link.pot";
    std::set<std::string> keys;
    for (const game::Message& m : game::msg::kAll) {
        const std::string key(m.key);
        EXPECT_TRUE(keys.insert(key).second) << key << " is used for two texts";
        const auto it = pot.find(key);
        if (it == pot.end()) {
            ADD_FAILURE() << key << " is not in the template";
            continue;
        }
        EXPECT_EQ(it->second, m.english) << key;
    }
    for (const auto& [key, english] : pot) {
        if (GameKey(key)) {
            EXPECT_TRUE(keys.count(key)) << key << " is in the template only";
        }
    }
}

TEST(MessageTest, EveryShippedLanguageLoadsFromTheBuiltAssetsAndTranslatesEveryText) {
    const std::string savedRoot = engine::Resources::root();
    engine::Resources::SetRoot(CRITTER_ASSET_DIR);
    const std::vector<std::string> shipped = engine::Catalogue::Shipped();
    EXPECT_EQ(shipped.size(), 12u);
    for (const std::string& code : shipped) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(engine::Catalogue::Load(code));
        EXPECT_EQ(engine::Catalogue::language(), code);
        if (code == "en") continue;
        int same = 0;
        for (const game::Message& m : game::msg::kAll) same += m.Text() == m.english;
        // A handful of texts read the same in some languages ("LEVEL", "1 / 2"); a
        // catalogue that failed to apply would leave them all English.
        EXPECT_LT(same, 4);
    }
    engine::Catalogue::Reset();
    engine::Resources::SetRoot(savedRoot);
}

}  // namespace
