// The compiled catalogue's reader and the run's language.
#include "engine/text/Catalogue.h"

#include <algorithm>

#include "engine/assets/ReadAsset.h"
#include "engine/assets/Resources.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

// Parses catalogue bytes into a table sorted by key and answers lookups from the one table in use.
// Load goes back to English first, then reads, parses and installs the new table through Use, so a
// failure at any step leaves English in place. Parse builds its table aside and returns it only
// when every line is good. Tr gives the caller's English text when Find has nothing, and Format
// fills placeholders in whatever text it is given. The table and its language code are statics
// shared by the whole run, without a lock, and are changed together.
Catalogue& Current() {
    static Catalogue current;
    return current;
}

std::string& CurrentCode() {
    static std::string code = "en";
    return code;
}

// Plain range tests do not depend on the locale, and a byte outside ASCII fails them whether char
// is signed or not.
bool KeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// The length of the well-formed UTF-8 sequence at text[i] (shortest form, no surrogates,
// at most U+10FFFF) that is not a control character; 0 when there is none.
std::size_t CharAt(std::string_view text, std::size_t i) {
    // Without the cast, a signed char would make bytes from 0x80 up negative and they would pass
    // for ASCII below.
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = at(i);
    if (b0 < 0x80) return b0 >= 0x20 && b0 != 0x7F ? 1 : 0;
    std::size_t n = 0;
    uint32_t cp = 0;
    // The lead byte gives the length and the first bits, and each following byte adds six. For E2
    // 82 AC, n is 3 and cp goes 2, 130, 8364, which is U+20AC.
    if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        cp = b0 & 0x1Fu;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        cp = b0 & 0x0Fu;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        cp = b0 & 0x07u;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (at(i + k) & 0x3Fu);
    }
    // Indexed by n: the smallest code point that needs that many bytes. C0 AF decodes to 0x2F,
    // below 0x80, so it is refused.
    static constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    if (cp >= 0x80 && cp < 0xA0) return 0;  // the C1 controls
    return n;
}

// The text of one line after its tab, unescaped; false at a stray byte or escape.
bool Unescape(std::string_view raw, std::string& out, std::string& why) {
    out.clear();
    for (std::size_t i = 0; i < raw.size();) {
        if (raw[i] == '\\') {
            // A backslash at the end of the line reads as '\0' here and so ends as an unknown
            // escape.
            const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
            if (next == 'n') {
                out += '\n';
            } else if (next == 't') {
                out += '\t';
            } else if (next == '\\') {
                out += '\\';
            } else {
                why = "an unknown escape";
                return false;
            }
            i += 2;
            continue;
        }
        const std::size_t n = CharAt(raw, i);
        if (n == 0) {
            why = "a byte that is no UTF-8 text";
            return false;
        }
        out.append(raw.substr(i, n));
        i += n;
    }
    return true;
}

}  // namespace

std::optional<Catalogue> Catalogue::Parse(std::string_view bytes, std::string& error) {
    if (bytes.size() > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    const std::size_t firstEnd = bytes.find('\n');
    // Without any newline firstEnd is npos and substr takes all the bytes, so a lone magic line
    // parses as an empty catalogue.
    if (bytes.substr(0, firstEnd) != kMagic) {
        error = "not a catalogue (its first line is not \"" + std::string(kMagic) + "\")";
        return std::nullopt;
    }
    Catalogue c;
    std::size_t at = firstEnd == std::string_view::npos ? bytes.size() : firstEnd + 1;
    int lineNumber = 1;
    std::string text;
    while (at < bytes.size()) {
        ++lineNumber;
        std::size_t end = bytes.find('\n', at);
        // The last line may lack its newline. A blank line between entries is a fault, as it has
        // no tab.
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        const auto fault = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        // The first tab splits the line; a second raw tab is a control character, which Unescape
        // refuses.
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return fault("no tab after the key");
        const std::string_view key = line.substr(0, tab);
        if (key.empty() || !std::all_of(key.begin(), key.end(), KeyChar)) {
            return fault("a key that is not lower-case letters, digits, '.', '_' or '-'");
        }
        std::string why;
        if (!Unescape(line.substr(tab + 1), text, why)) return fault(why);
        // Tested before adding, so exactly kMaxEntries entries are still accepted.
        if (c.entries_.size() == kMaxEntries) {
            return fault("more than " + std::to_string(kMaxEntries) + " entries");
        }
        c.entries_.emplace_back(std::string(key), text);
    }
    // Find's binary search needs this order, and it brings equal keys together for the duplicate
    // check.
    std::sort(c.entries_.begin(), c.entries_.end());
    const auto twice =
        std::adjacent_find(c.entries_.begin(), c.entries_.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; });
    if (twice != c.entries_.end()) {
        error = "the key " + twice->first + " comes twice";
        return std::nullopt;
    }
    return c;
}

// The view points into entries_, so it must not be kept across a Use or Reset of that table.
std::string_view Catalogue::Find(std::string_view key) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                     [](const std::pair<std::string, std::string>& e,
                                        std::string_view k) { return e.first < k; });
    // lower_bound stops at the first key not below the wanted one, which may be a different key.
    if (it == entries_.end() || it->first != key) return {};
    return it->second;
}

std::vector<std::string> Catalogue::Shipped() {
    std::vector<std::string> codes{"en"};
    const std::string_view list = CRITTER_LANGUAGES;
    for (std::size_t at = 0; at < list.size();) {
        std::size_t end = list.find(' ', at);
        if (end == std::string_view::npos) end = list.size();
        // Skips the empty pieces that doubled, leading or trailing spaces would give.
        if (end > at) codes.emplace_back(list.substr(at, end - at));
        at = end + 1;
    }
    return codes;
}

bool Catalogue::Load(const std::string& code) {
    Reset();
    if (code == "en") return true;
    // The code becomes part of a file path, so only ASCII letters and underscores pass: "pt_BR"
    // does, "../x" does not.
    const bool plain =
        !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char ch) {
            return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
        });
    if (!plain) {
        Log::Error("text: no language \"" + code + "\"; the game speaks English");
        return false;
    }
    const std::string path = Resources::root() + "/text/" + code + ".cat";
    const FileBytes file = ReadAsset(path, kMaxBytes);
    if (!file.ok()) {
        Log::Error("text: cannot read the catalogue " + file.error + "; the game speaks English");
        return false;
    }
    std::string error;
    std::optional<Catalogue> parsed = Parse(file.text(), error);
    if (!parsed) {
        Log::Error("text: the catalogue " + path + " is damaged: " + error +
                   "; the game speaks English");
        return false;
    }
    Use(std::move(*parsed), code);
    return true;
}

void Catalogue::Use(Catalogue catalogue, std::string code) {
    Current() = std::move(catalogue);
    CurrentCode() = std::move(code);
}

void Catalogue::Reset() {
    Current().entries_.clear();
    CurrentCode() = "en";
}

const std::string& Catalogue::language() {
    return CurrentCode();
}

std::string Catalogue::Tr(std::string_view key, std::string_view english) {
    const std::string_view text = Current().Find(key);
    // An entry with empty text counts as missing and shows the English. The result is a copy, so
    // it outlives a change of language.
    return std::string(text.empty() ? english : text);
}

std::string Catalogue::Format(
    std::string_view text, std::initializer_list<std::pair<std::string_view, std::string>> args) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '{') {
            for (const auto& [name, value] : args) {
                // A '{' at the very end makes i + 1 equal text.size(), which compare still
                // accepts; the length test then guards the look at '}'.
                if (text.compare(i + 1, name.size(), name) == 0 &&
                    i + 1 + name.size() < text.size() && text[i + 1 + name.size()] == '}') {
                    out += value;
                    // Steps over the name and both braces. The value is already in out and is not
                    // scanned again, so braces inside it stay as they are.
                    i += name.size() + 2;
                    replaced = true;
                    break;
                }
            }
        }
        // A placeholder with no matching argument is copied out as written, brace first.
        if (!replaced) out += text[i++];
    }
    return out;
}

}  // namespace engine
