// Font chain choice: the font folder's list, ordered for the language, with development
// fallbacks.
#include "engine/render/Fonts.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/assets/ReadAsset.h"
#include "engine/assets/Resources.h"
#include "engine/render/FontFace.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

// A few lines name a few fonts; anything longer is not our list.
constexpr std::size_t kMaxListBytes = 4096;

// One line of a list. The path is already joined to the list's folder, and a line with no language
// codes leaves `languages` empty, so Serves is false for it whatever the language.
struct Entry {
    std::string path;
    std::vector<std::string> languages;
};

struct State {
    // Stays empty until a Require succeeds, which Chain takes as the sign to use its fallbacks.
    std::vector<Entry> fonts;  // as listed
    std::string language;
};

// The one state that Require and SetLanguage write and Chain reads, built on the first call.
State& Chosen() {
    static State state;
    return state;
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// Letters, digits and '_' pass for both kinds, so "zh_CN" is a language code and "zh-CN" is not.
// Font names may also hold '-' and '.', but no slash and no leading dot, which keeps the joined
// path directly inside the list's folder.
bool PlainName(const std::string& name, bool font) {
    if (name.empty() || name.front() == '.' || name.size() > 64) return false;
    const bool chars = std::all_of(name.begin(), name.end(), [font](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || (font && (c == '-' || c == '.'));
    });
    if (!chars || !font) return chars;
    // The comparison is case-sensitive: "A.ttf" passes and "A.TTF" does not, though FirstFontIn
    // accepts both.
    const std::string ext = std::filesystem::path(name).extension().string();
    return ext == ".ttf" || ext == ".otf";
}

// The list in `dir`; empty, with `error` set, when it is missing or not a list of plain names.
std::vector<Entry> ReadList(const std::string& dir, std::string& error) {
    const std::string path = dir + "/" + Fonts::kListFile;
    const FileBytes file = ReadAsset(path, kMaxListBytes);
    if (!file.ok()) {
        error = "cannot read the font list " + file.error;
        return {};
    }
    std::vector<Entry> fonts;
    std::istringstream lines{std::string(file.text())};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::istringstream words(line);
        Entry entry;
        std::string name;
        // Blank lines are skipped after being counted, so the number in an error matches the line
        // in the file.
        if (!(words >> name)) continue;
        bool plain = PlainName(name, true);
        for (std::string lang; words >> lang;) {
            plain = plain && PlainName(lang, false);
            entry.languages.push_back(lang);
        }
        // One bad line refuses the whole list, never just that entry.
        if (!plain) {
            error = "the font list " + path + " line " + std::to_string(number) +
                    " is not a font file name followed by language codes";
            return {};
        }
        entry.path = dir + "/" + name;
        fonts.push_back(std::move(entry));
    }
    if (fonts.empty()) error = "the font list " + path + " names no font";
    return fonts;
}

bool Serves(const Entry& e, const std::string& language) {
    return std::find(e.languages.begin(), e.languages.end(), language) != e.languages.end();
}

// Needs at least one font, since the search starts at begin() + 1; both calls in Chain check for
// that. The first font keeps its place even when a later one serves the language.
std::vector<std::string> Ordered(const std::vector<Entry>& fonts, const std::string& language) {
    std::vector<std::string> paths;
    for (const Entry& e : fonts) paths.push_back(e.path);
    const auto first = std::find_if(fonts.begin() + 1, fonts.end(),
                                    [&](const Entry& e) { return Serves(e, language); });
    if (!language.empty() && first != fonts.end()) {
        const auto at = paths.begin() + (first - fonts.begin());
        // Moves the match to index 1 and shifts those between back by one: with the match at index
        // 3, a b c d becomes a d b c.
        std::rotate(paths.begin() + 1, at, at + 1);
    }
    return paths;
}

std::string FirstFontIn(const std::filesystem::path& dir) {
    std::error_code ec;
    std::vector<std::filesystem::path> found;
    for (std::filesystem::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec)) {
        const std::string ext = d->path().extension().string();
        if (ext == ".ttf" || ext == ".TTF" || ext == ".otf") found.push_back(d->path());
    }
    if (found.empty()) return {};
    // Directory order is unspecified, so the smallest path is taken to give the same font on every
    // run.
    return std::min_element(found.begin(), found.end())->string();
}

}  // namespace

// Each face is loaded only to prove that it can be, then dropped at the end of its turn.
bool Fonts::Require(const std::string& fontDir) {
    std::string error;
    std::vector<Entry> fonts = ReadList(fontDir, error);
    if (fonts.empty()) {
        Log::Error(error);
        Resources::MarkBroken(fontDir + "/" + kListFile);
        return false;
    }
    float em = 0.f;
    for (const Entry& e : fonts) {
        // `em` is 0 for the first font; the later ones are loaded with the first one's pixels per
        // em.
        const std::unique_ptr<FontFace> face = FontFace::Load(e.path, em);
        if (!face) return false;
        if (em == 0.f) em = face->pixelsPerEm();
    }
    // Reached only when every font has loaded, so a failed call leaves the earlier chain and
    // version untouched.
    Chosen().fonts = std::move(fonts);
    ++version_;
    return true;
}

void Fonts::SetLanguage(std::string language) {
    // Setting the same language again must not bump the version, or renderers would reload their
    // fonts for nothing.
    if (Chosen().language == language) return;
    Chosen().language = std::move(language);
    ++version_;
}

std::vector<std::string> Fonts::Chain() {
    const State& state = Chosen();
    // Only the first font is looked for on disk; if it is gone, the whole required list gives way
    // to the fallbacks.
    if (!state.fonts.empty() && IsFile(state.fonts.front().path)) {
        return Ordered(state.fonts, state.language);
    }
    const std::string dir = (std::filesystem::path(Resources::root()) / "font").string();
    // A bad list here is not reported; the search just moves on to the next fallback.
    std::string ignored;
    if (IsFile(std::filesystem::path(dir) / kListFile)) {
        const std::vector<Entry> listed = ReadList(dir, ignored);
        if (!listed.empty()) return Ordered(listed, state.language);
    }
    if (std::string f = FirstFontIn(dir); !f.empty()) return {f};
    static const char* const kSystem[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    };
    for (const char* p : kSystem) {
        if (IsFile(p)) return {p};
    }
    return {};
}

}  // namespace engine
