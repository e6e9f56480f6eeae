// The window geometry file: its strict reader, its writer, where it lives and when it fits.
#include "platform/gl/WindowGeometry.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/assets/ReadFile.h"
#include "engine/services/Log.h"
#include "engine/services/XdgFolder.h"

namespace engine {
namespace {

// Turns a window's rectangle and fullscreen flag into a short text and back, and checks the result
// against monitor areas. Load reads a bounded number of bytes and hands them to Parse, which eats
// the header and then one field after another from the front of a shrinking view. Save goes the
// other way, from Format through a temporary file to a rename. Parse and Format must agree on
// header, keys and order, so a change to one needs the same change in the other.
constexpr std::string_view kHeader = "critter-link window 1";
// What Format writes is well under this; a larger file is not ours.
constexpr std::size_t kMaxFileBytes = 256;
// X11 and Wayland keep coordinates and sizes in 16 bits.
constexpr int kMinCoordinate = -32768;
constexpr int kMaxCoordinate = 32767;

// Takes "<key> <whole number>\n" from the front of `text`.
bool TakeField(std::string_view& text, std::string_view key, int min, int max, int& out) {
    // The length test comes before the index, so a text that ends right after the key is refused
    // without reading past it.
    if (text.substr(0, key.size()) != key || text.size() <= key.size() || text[key.size()] != ' ')
        return false;
    text.remove_prefix(key.size() + 1);
    const std::size_t end = text.find('\n');
    // The last line needs its newline too, so a file cut short in its final line is refused.
    if (end == std::string_view::npos) return false;
    const std::string_view digits = text.substr(0, end);
    // from_chars takes an optional minus and digits only: no plus sign, no spaces.
    int value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits must be used up to the end: "12a" gives 12 but stops at the "a", and an empty value
    // or one too large for an int sets ec.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
    if (value < min || value > max) return false;
    // `out` changes only once all checks have passed, but `text` has already lost its key when a
    // later check fails, so the caller must stop there.
    out = value;
    text.remove_prefix(end + 1);
    return true;
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

// Shared edges count as inside: an area of 1920 x 1080 at 0,0 holds a 1280 x 720 window at
// 640,360, since 640 + 1280 = 1920, but not one at 641,360.
bool WindowGeometry::Rect::Holds(const Rect& inner) const {
    return inner.position.x >= position.x && inner.position.y >= position.y &&
           inner.position.x + inner.size.x <= position.x + size.x &&
           inner.position.y + inner.size.y <= position.y + size.y;
}

WindowGeometry::Parsed WindowGeometry::Parse(std::string_view text) {
    Parsed parsed;
    if (text.substr(0, kHeader.size()) != kHeader || text.size() <= kHeader.size() ||
        text[kHeader.size()] != '\n') {
        parsed.error = "not a window file of this version";
        return parsed;
    }
    text.remove_prefix(kHeader.size() + 1);
    WindowGeometry g;
    int fullscreen = 0;
    // The || chain stops at the first field that fails, and each call starts where the last one
    // ended, which is what enforces the order.
    if (!TakeField(text, "x", kMinCoordinate, kMaxCoordinate, g.windowed.position.x) ||
        !TakeField(text, "y", kMinCoordinate, kMaxCoordinate, g.windowed.position.y) ||
        !TakeField(text, "width", 1, kMaxCoordinate, g.windowed.size.x) ||
        !TakeField(text, "height", 1, kMaxCoordinate, g.windowed.size.y) ||
        !TakeField(text, "fullscreen", 0, 1, fullscreen)) {
        parsed.error = "a line is missing, out of order or out of range";
        return parsed;
    }
    if (!text.empty()) {
        parsed.error = "more than the window's lines";
        return parsed;
    }
    g.fullscreen = fullscreen == 1;
    parsed.geometry = g;
    return parsed;
}

// With values in Parse's ranges the longest text is 78 bytes, well inside kMaxFileBytes.
std::string WindowGeometry::Format() const {
    return std::string(kHeader) + "\nx " + std::to_string(windowed.position.x) + "\ny " +
           std::to_string(windowed.position.y) + "\nwidth " + std::to_string(windowed.size.x) +
           "\nheight " + std::to_string(windowed.size.y) + "\nfullscreen " +
           (fullscreen ? "1" : "0") + "\n";
}

std::string WindowGeometry::DefaultPath() {
    const std::string config = XdgFolder::Of("XDG_CONFIG_HOME", ".config");
    return config.empty() ? std::string() : config + "/critter-link/window";
}

std::optional<WindowGeometry> WindowGeometry::Load(const std::string& path) {
    const FileBytes file = ReadFile(path, kMaxFileBytes);
    if (file.status == FileBytes::Status::Missing) return std::nullopt;
    if (!file.ok()) {
        Log::Info("window: remembered size and place not used: " + file.error);
        return std::nullopt;
    }
    Parsed parsed = Parse(file.text());
    if (!parsed.geometry) {
        Log::Info("window: remembered size and place not used: " + path + ": " + parsed.error);
    }
    return parsed.geometry;
}

bool WindowGeometry::Save(const std::string& path) const {
    const std::string folder = Folder(path);
    std::error_code ec;
    // The error code is not looked at here: without a usable folder, mkstemp below fails and
    // reports it.
    std::filesystem::create_directories(folder, ec);
    const auto fail = [&](const std::string& what) {
        Log::Info("window: size and place not kept: " + what + ": " + std::strerror(errno));
        return false;
    };
    // mkstemp fills in the X's in place, so `temp` then holds the real name. Being in the same
    // folder lets rename replace the old file in one step.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return fail("cannot create a file in " + folder);
    const std::string text = Format();
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = close(fd) == 0;
    // The rename runs only after a full write and a good close, so until then the old file stays
    // as it was.
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        // The message is built before unlink, which could overwrite errno.
        const bool ok = fail("cannot write " + path);
        unlink(temp.c_str());
        return ok;
    }
    return true;
}

// A window spread across two areas fits neither, and an empty list gives false.
bool WindowGeometry::FitsOneOf(const std::vector<Rect>& workAreas) const {
    for (const Rect& area : workAreas) {
        if (area.Holds(windowed)) return true;
    }
    return false;
}

}  // namespace engine
