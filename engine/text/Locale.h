// Which of the shipped languages the player reads: from the desktop's locale variables or
// the browser's list of languages, the first one the game has a catalogue for.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Locale {
  public:
    using Getenv = std::function<const char*(const char*)>;

    // The player's languages in the order gettext reads them: the message locale is the
    // first set of LC_ALL, LC_MESSAGES and LANG; unless it is C or POSIX (or unset, which is
    // C), the colon list of LANGUAGE comes first, then that locale. A C locale reads as "C".
    static std::vector<std::string> FromEnvironment(const Getenv& getenv);
    // The first of `preferences` a shipped language answers (Match); "en" when none does, and
    // at a "C" or "POSIX" before any.
    static std::string Choose(const std::vector<std::string>& preferences,
                              const std::vector<std::string>& shipped);
    // The shipped language for one preference, or empty. A locale ("pt_BR.UTF-8@euro") or a
    // browser tag ("pt-BR", "zh-Hans-SG") is read by language, script and region: the exact
    // code first, then the language on its own (pt -> pt_BR, de_AT -> de); Chinese only in its
    // simplified script (zh, zh_CN, zh_SG, zh_Hans; not zh_TW, zh_HK or zh_Hant).
    static std::string Match(std::string_view preference, const std::vector<std::string>& shipped);
};

}  // namespace engine
