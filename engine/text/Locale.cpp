// Locale names and browser tags matched against the shipped catalogues.
#include "engine/text/Locale.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// The codeset and modifier are cut off first, so "C.UTF-8" counts as C. An empty name does too,
// which is how an unset variable arrives here.
bool IsC(std::string_view locale) {
    const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    return base.empty() || base == "C" || base == "POSIX";
}

// Empty pieces are dropped: "de::fr" gives de and fr. Stepping to end + 1 carries `at` past
// text.size() after the last piece, which ends the loop.
std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find(sep, at);
        if (end == std::string_view::npos) end = text.size();
        if (end > at) parts.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

bool Has(const std::vector<std::string>& shipped, const std::string& code) {
    return std::find(shipped.begin(), shipped.end(), code) != shipped.end();
}

}  // namespace

std::vector<std::string> Locale::FromEnvironment(const Getenv& getenv) {
    const auto value = [&](const char* name) -> std::string_view {
        const char* v = getenv(name);
        return v ? std::string_view(v) : std::string_view();
    };
    std::string_view messages;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = value(name);
        if (!messages.empty()) break;
    }
    // Decided before LANGUAGE is read, so LANGUAGE=de changes nothing under LANG=C.
    if (IsC(messages)) return {"C"};
    std::vector<std::string> list = Split(value("LANGUAGE"), ':');
    list.emplace_back(messages);
    return list;
}

std::string Locale::Choose(const std::vector<std::string>& preferences,
                           const std::vector<std::string>& shipped) {
    for (const std::string& p : preferences) {
        // A C entry ends the search even when a later one would match: {"C", "de"} gives "en". An
        // empty preference does the same.
        if (IsC(p)) return "en";
        std::string code = Match(p, shipped);
        if (!code.empty()) return code;
    }
    return "en";
}

std::string Locale::Match(std::string_view preference, const std::vector<std::string>& shipped) {
    std::string tag(preference.substr(0, preference.find_first_of(".@")));
    std::replace(tag.begin(), tag.end(), '-', '_');
    std::vector<std::string> parts = Split(tag, '_');
    // This also turns away a tag made only of separators, whose list of parts is empty, before
    // parts[0] is read.
    if (parts.empty() || parts[0].size() < 2 || parts[0].size() > 3) return {};
    for (std::string& part : parts) {
        for (char& c : part) {
            // The cast matters: std::isalnum is undefined for a negative char, which a UTF-8 byte
            // can be.
            if (!std::isalnum(static_cast<unsigned char>(c))) return {};
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    const std::string& language = parts[0];
    std::string region, script;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // Parts are told apart by length, not position: in zh_hans_sg the four letters are the
        // script and the two the region. Parts of other lengths are ignored.
        if (parts[i].size() == 4) script = parts[i];
        if (parts[i].size() == 2 && region.empty()) region = parts[i];
    }
    std::string regionUpper = region;
    for (char& c : regionUpper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (language == "zh") {
        // A named script outweighs the region, so zh_Hans_TW still reads as simplified.
        const bool traditional =
            script == "hant" ||
            (script.empty() && (region == "tw" || region == "hk" || region == "mo"));
        // Chinese is settled here either way; falling through to the prefix search below could
        // hand a traditional reader zh_CN.
        return !traditional && Has(shipped, "zh_CN") ? "zh_CN" : std::string();
    }
    if (!regionUpper.empty() && Has(shipped, language + "_" + regionUpper)) {
        return language + "_" + regionUpper;
    }
    if (Has(shipped, language)) return language;
    for (const std::string& code : shipped) {
        // With position 0, rfind tests the prefix alone. The order of `shipped` decides: pt_PT
        // gets pt_BR if that is the first pt_ code.
        if (code.rfind(language + "_", 0) == 0) return code;
    }
    return {};
}

}  // namespace engine
