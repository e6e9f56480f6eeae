// The window's size, place and fullscreen as they are kept between runs: a small text file of
// its own under the desktop's config folder, read strictly (anything else in it is ignored),
// written whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct WindowGeometry {
    // A desktop rectangle, in the window system's pixels.
    struct Rect {
        glm::ivec2 position{0};
        glm::ivec2 size{0};
        bool operator==(const Rect&) const = default;
        // Whether `inner` lies wholly within this rectangle.
        bool Holds(const Rect& inner) const;
    };

    // The window as it last was when not fullscreen: what leaving fullscreen goes back to.
    Rect windowed;
    bool fullscreen = false;

    bool operator==(const WindowGeometry&) const = default;

    // The file is only ever written by the game, so a file that is anything but exactly
    // what Format writes is not trusted at all.
    struct Parsed;
    static Parsed Parse(std::string_view text);
    std::string Format() const;

    // `$XDG_CONFIG_HOME/critter-link/window`, else `$HOME/.config/critter-link/window`; empty
    // when neither names an absolute folder (nothing is then kept).
    static std::string DefaultPath();
    // What the file at `path` holds; none when there is no file, or (after one log line
    // saying why) when it cannot be read or does not parse.
    static std::optional<WindowGeometry> Load(const std::string& path);
    // Writes a temporary file beside `path` and renames it over, so a crash or a full disk
    // never leaves half a file; false after a log line when it could not.
    bool Save(const std::string& path) const;

    // Whether the windowed rectangle still fits within one of `workAreas` (the connected
    // monitors' work areas): a monitor unplugged since, or one made smaller, would put the
    // window where nobody can see or reach it.
    bool FitsOneOf(const std::vector<Rect>& workAreas) const;
};

struct WindowGeometry::Parsed {
    std::optional<WindowGeometry> geometry;
    std::string error;  // why it was not taken, when it was not
};

}  // namespace engine
