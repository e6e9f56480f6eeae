// The player's language from the desktop's locale variables and the browser's list, matched
// to the shipped catalogues by the rules gettext and BCP 47 tags follow.
#include "engine/text/Locale.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using engine::Locale;

// Checks how the player's language is picked from locale variables or browser tags.
// FromEnvironment turns the variables into a list of wanted languages, and Choose gives the first
// of a list that is shipped, or "en" when none is. Match handles one tag and gives an empty string
// when nothing fits. The list mixes bare codes with pt_BR and zh_CN, so the cases cover a region
// being dropped, added or swapped.
const std::vector<std::string> kShipped = {"en", "de", "es", "fr", "it", "pt_BR",
                                           "ru", "tr", "pl", "ja", "ko", "zh_CN"};

TEST(LocaleTest, TheDesktopsVariablesChooseTheLanguageInGettextsOrder) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* language;
    };
    // The first non-empty one of LC_ALL, LC_MESSAGES and LANG sets the locale, and LANGUAGE counts
    // only if that is not C or POSIX. With LANGUAGE=sv:pl:de and LANG=de_DE.UTF-8, sv is not
    // shipped, so pl wins; with LC_ALL=POSIX the same kind of list is ignored and the result is
    // en.
    const std::vector<Case> cases = {
        {{}, "en"},  // nothing set is the C locale
        {{{"LANG", "C"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
        {{{"LANG", "pt_PT.UTF-8"}}, "pt_BR"},
        {{{"LANG", "fr_CA.UTF-8@euro"}}, "fr"},
        {{{"LANG", "sr_RS.UTF-8"}}, "en"},  // not shipped
        {{{"LANG", "zh_CN.UTF-8"}}, "zh_CN"},
        {{{"LANG", "zh_SG.UTF-8"}}, "zh_CN"},
        {{{"LANG", "zh_TW.UTF-8"}}, "en"},  // traditional script: no catalogue
        {{{"LANG", "zh_HK.UTF-8"}}, "en"},
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "ja"},
        {{{"LC_ALL", "ko_KR.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "de_DE"}}, "ko"},
        {{{"LC_ALL", ""}, {"LANG", "tr_TR.UTF-8"}}, "tr"},  // empty counts as unset
        // LANGUAGE's list comes first, an unknown entry passing to the next ...
        {{{"LANGUAGE", "sv:pl:de"}, {"LANG", "de_DE.UTF-8"}}, "pl"},
        {{{"LANGUAGE", "sv:nb"}, {"LANG", "it_IT.UTF-8"}}, "it"},
        {{{"LANGUAGE", "pt"}, {"LANG", "en_US.UTF-8"}}, "pt_BR"},
        {{{"LANGUAGE", "zh_TW:zh_CN"}, {"LANG", "en_US.UTF-8"}}, "zh_CN"},
        {{{"LANGUAGE", "::es::"}, {"LANG", "en_US.UTF-8"}}, "es"},
        {{{"LANGUAGE", "en_GB:de"}, {"LANG", "de_DE.UTF-8"}}, "en"},
        // ... but only under a real locale: in C the messages stay English.
        {{{"LANGUAGE", "de"}, {"LANG", "C"}}, "en"},
        {{{"LANGUAGE", "de"}}, "en"},
        {{{"LANGUAGE", "de"}, {"LC_ALL", "POSIX"}, {"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LANG", "ru_RU.KOI8-R"}}, "ru"},
        {{{"LANG", "../../x"}}, "en"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
        SCOPED_TRACE(shown);
        // Replaces the process environment, so the machine's own locale cannot change a result. As
        // with the real getenv, an unset name gives null and one set to nothing gives an empty
        // string, which the empty LC_ALL case needs.
        const auto getenv = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(Locale::Choose(Locale::FromEnvironment(getenv), kShipped), c.language);
    }
}

TEST(LocaleTest, BrowserTagsAndCodesMatchTheShippedCatalogues) {
    struct Case {
        const char* tag;
        const char* language;  // empty: none
    };
    // Letter case does not matter, and for Chinese the script outranks the region: zh-Hans-HK
    // gives zh_CN, while zh-Hant-CN gives nothing despite its CN. A malformed tag such as
    // "de_DE/../x" is refused whole, not cut down to de.
    const std::vector<Case> cases = {
        {"de", "de"},
        {"de-AT", "de"},
        {"pt-BR", "pt_BR"},
        {"pt", "pt_BR"},
        {"PT-br", "pt_BR"},
        {"es-419", "es"},
        {"zh", "zh_CN"},
        {"zh-CN", "zh_CN"},
        {"zh-Hans", "zh_CN"},
        {"zh-Hans-HK", "zh_CN"},
        {"zh-Hant", ""},
        {"zh-Hant-CN", ""},
        {"zh-TW", ""},
        {"en-US", "en"},
        {"ja-JP", "ja"},
        {"ko", "ko"},
        {"nl", ""},
        {"", ""},
        {"x", ""},
        {"d e", ""},
        {"de_DE/../x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(Locale::Match(c.tag, kShipped), c.language);
    }
    // The order of the list decides: nl-NL has no catalogue, and fr-BE comes before de although de
    // is the exact match.
    EXPECT_EQ(Locale::Choose({"nl-NL", "fr-BE", "de"}, kShipped), "fr");
    EXPECT_EQ(Locale::Choose({"nl-NL", "sv"}, kShipped), "en");
}

}  // namespace
