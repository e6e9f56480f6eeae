// The option table and the parser that reads argv against it.
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/Catalogue.h"
#include "engine/text/Locale.h"

namespace game {
namespace {

using Options = CommandLine::Options;

// Takes the option's value into the options; returns what is wrong with it, or nothing.
using Apply = std::string (*)(Options& options, std::string_view value);

// An empty value placeholder is more than help text: Parse reads it as the mark of a flag and then
// refuses any value. An option that needs a value must therefore have a placeholder here.
struct OptionDef {
    std::string_view name;
    std::string_view value;  // the value's placeholder in the help; empty for a flag
    std::string_view help;
    Apply apply;
};

constexpr int kMaxFrames = 1'000'000'000;
constexpr int kMaxLevels = 1'000'000;
constexpr int kMinSide = CommandLine::kMinSide;
constexpr int kMaxSide = CommandLine::kMaxSide;

// from_chars skips no leading spaces and accepts no plus sign, and for an unsigned T no minus
// either. Comparing ptr with end refuses leftovers: "60s" stops at the s and fails. Empty text and
// numbers too big for T fail through ec. out is written only on success, so a caller keeps its old
// value after an error.
template <typename T>
std::string ReadNumber(std::string_view text, T min, T max, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < min || value > max) {
        return "expected a whole number from " + std::to_string(min) + " to " +
               std::to_string(max) + ", got '" + std::string(text) + "'";
    }
    out = value;
    return {};
}

// The field is a template argument, so each flag gets a plain function of its own that fits the
// Apply pointer in the table.
template <bool Options::*Field>
std::string SetFlag(Options& o, std::string_view) {
    o.*Field = true;
    return {};
}

// The bounds are part of the type, so the table entry states the range. The field stays unset on
// an error, which keeps "not given" apart from any number given.
template <std::optional<int> Options::*Field, int Min, int Max>
std::string SetCount(Options& o, std::string_view value) {
    int n = 0;
    std::string error = ReadNumber(value, Min, Max, n);
    if (error.empty()) o.*Field = n;
    return error;
}

// An empty path is refused because an empty string in Options means the option was not given;
// "--prefs=" would otherwise be silently ignored.
template <std::string Options::*Field>
std::string SetPath(Options& o, std::string_view value) {
    if (value.empty()) return "expected a file path";
    o.*Field = std::string(value);
    return {};
}

// The whole 64-bit range is allowed. Since the seed is optional, an explicit 0 still counts as
// given.
std::string SetSeed(Options& o, std::string_view value) {
    uint64_t seed = 0;
    std::string error = ReadNumber<uint64_t>(value, 0, UINT64_MAX, seed);
    if (error.empty()) o.seed = seed;
    return error;
}

// Splits at the first x of either case: "1280x720" has it at index 4, giving "1280" and "720". A
// second x, as in "640x480x2", leaves "480x2" for the height, which ReadNumber refuses. Both sides
// are read into locals first, so a bad height never leaves a new width behind.
std::string SetSize(Options& o, std::string_view value) {
    const std::size_t x = value.find_first_of("xX");
    const std::string bad = "expected WIDTHxHEIGHT, each from " + std::to_string(kMinSide) +
                            " to " + std::to_string(kMaxSide) + ", got '" + std::string(value) +
                            "'";
    if (x == std::string_view::npos) return bad;
    int w = 0, h = 0;
    if (!ReadNumber(value.substr(0, x), kMinSide, kMaxSide, w).empty() ||
        !ReadNumber(value.substr(x + 1), kMinSide, kMaxSide, h).empty()) {
        return bad;
    }
    o.width = w;
    o.height = h;
    o.sizeGiven = true;
    return {};
}

// A shipped language as its code or any name Locale matches to one ("pt", "zh-Hans").
std::string SetLanguage(Options& o, std::string_view value) {
    const std::vector<std::string> shipped = engine::Catalogue::Shipped();
    const std::string code = engine::Locale::Match(value, shipped);
    if (code.empty()) {
        std::string list;
        for (const std::string& c : shipped) list += (list.empty() ? "" : ", ") + c;
        return "expected a language of " + list + ", got '" + std::string(value) + "'";
    }
    // Stores the matched shipped code, not the text typed, so later code sees one spelling per
    // language.
    o.language = code;
    return {};
}

// One line per option; the help text is made from this table.
constexpr OptionDef kOptions[] = {
    {"--help", "", "show this help and exit", SetFlag<&Options::help>},
    {"--version", "", "print the version and exit", SetFlag<&Options::version>},
    {"--headless", "", "run without window or sound, 1/60 s per frame, as fast as it can",
     SetFlag<&Options::headless>},
    {"--frames", "N", "stop after N frames (headless default: 600)",
     SetCount<&Options::frames, 1, kMaxFrames>},
    {"--size", "WxH",
     "window size in pixels (default 540x960 at the desktop's scale, or as the window was "
     "last left)",
     SetSize},
    {"--fullscreen", "", "start fullscreen (F11 or Alt+Enter switches)",
     SetFlag<&Options::fullscreen>},
    {"--seed", "S", "seed the random generator with S (default: from the system)", SetSeed},
    {"--prefs", "PATH",
     "keep progress in the file PATH, or in the file a link there names (the log goes beside it)",
     SetPath<&Options::prefsPath>},
    {"--assets", "DIR",
     "read the pictures, font and sounds from DIR instead of the build's assets folder, "
     "each as DIR/manifest.txt lists it; a missing, changed or broken one ends the run",
     SetPath<&Options::assetDir>},
    {"--screenshot", "PATH", "save the last frame as a PNG file at PATH",
     SetPath<&Options::screenshotPath>},
    {"--autoplay", "", "let the built-in player play, tapping tiles like a person",
     SetFlag<&Options::autoplay>},
    {"--levels", "K", "stop after K levels played (won or lost)",
     SetCount<&Options::levels, 1, kMaxLevels>},
    {"--start-level", "N", "start level N at once, without the home screen",
     SetCount<&Options::startLevel, 1, kMaxLevels>},
    {"--trace", "PATH",
     "write where taps reach buttons, level cells and tiles to PATH (window runs)",
     SetPath<&Options::tracePath>},
    {"--lang", "CODE",
     "speak the language CODE (en, de, pt_BR, zh_CN, ...: a code it lacks lists them all) "
     "instead of the one LANGUAGE, LC_ALL, LC_MESSAGES or LANG names",
     SetLanguage},
};

// Names must match in full, with no abbreviations. The pointer refers to the constant table and
// stays valid for the whole run.
const OptionDef* Find(std::string_view name) {
    for (const OptionDef& s : kOptions) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

}  // namespace

// Options are applied as they are read, so those before a mistake are already set in the result;
// the caller has to check ok() before using them. Reading starts at 1 because argv[0] is the
// program's name.
CommandLine::Parsed CommandLine::Parse(int argc, const char* const* argv) {
    Parsed parsed;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // At least three characters are needed, so a bare "--" is refused here along with "-h" and
        // an empty argument.
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            parsed.error = "unexpected argument '" + std::string(arg) + "'";
            return parsed;
        }
        // Only the first equals sign splits, so "--prefs=a=b" names the file "a=b". Without one,
        // eq is npos and substr returns the whole argument as the name.
        const std::size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        const OptionDef* def = Find(name);
        if (!def) {
            parsed.error = "unknown option '" + std::string(name) + "'";
            return parsed;
        }

        std::string_view value;
        if (def->value.empty()) {
            // Tests for the sign itself, not for text after it, so "--headless=" is refused too.
            if (eq != std::string_view::npos) {
                parsed.error = std::string(name) + " takes no value";
                return parsed;
            }
        } else if (eq != std::string_view::npos) {
            // May be empty, as in "--seed="; the option's own apply function then decides, and
            // here ReadNumber refuses it.
            value = arg.substr(eq + 1);
        } else if (i + 1 < argc) {
            // Moves i on as well, so the loop does not read the value again as an option.
            value = argv[++i];
            // Most likely the value was left out and the next option would be swallowed
            // (`--prefs --autoplay` naming a prefs file "--autoplay"); such a value can
            // still be given joined to its option.
            if (value.substr(0, 2) == "--") {
                parsed.error = std::string(name) + " needs a value (" + std::string(def->value) +
                               "), not the option '" + std::string(value) + "'; write " +
                               std::string(name) + "=" + std::string(value) +
                               " for a value that begins with --";
                return parsed;
            }
        } else {
            parsed.error = std::string(name) + " needs a value (" + std::string(def->value) + ")";
            return parsed;
        }

        // The apply functions know nothing of the option's name, so it is put before their message
        // here.
        if (std::string problem = def->apply(parsed.options, value); !problem.empty()) {
            parsed.error = std::string(name) + ": " + problem;
            return parsed;
        }
    }
    return parsed;
}

std::string CommandLine::Usage() {
    std::string text =
        "usage: critter-link [options]\n"
        "A tile-matching puzzle: join pairs of the same animal with at most two turns.\n\n"
        "options:\n";
    // Width of the widest "name value" pair, counting the space between. "--screenshot PATH" sets
    // it at 12 + 1 + 4 = 17.
    std::size_t column = 0;
    for (const OptionDef& s : kOptions)
        column = std::max(column, s.name.size() + 1 + s.value.size());
    for (const OptionDef& s : kOptions) {
        std::string left = std::string(s.name);
        // Appended in place: g++ 12 at -O3 misreads " " + a temporary as an overlapping copy.
        if (!s.value.empty()) left.append(1, ' ').append(s.value);
        // Pads each left part to the same width plus a gap of two. "--size WxH" is 10 long and
        // gets 17 - 10 + 2 = 9 spaces, so its help text starts where that of "--screenshot PATH"
        // does. The count cannot drop below two, as column is the maximum over the same table.
        text +=
            "  " + left + std::string(column - left.size() + 2, ' ') + std::string(s.help) + "\n";
    }
    return text;
}

std::string CommandLine::VersionLine() {
    // The std::string comes first so that + joins text even if CRITTER_VERSION is a literal; two
    // literals cannot be added.
    return std::string("critter-link ") + CRITTER_VERSION;
}

}  // namespace game
