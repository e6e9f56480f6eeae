// Where a desktop keeps a user's files: the XDG base folders (config, data, state), each an
// environment variable with a default under the home folder, and the game's own folder in
// one, kept apart from the game's assets.
#pragma once

#include <string>

namespace engine {

struct XdgFolder {
    // `$variable` when it names an absolute folder, else `$HOME/underHome`; empty when
    // neither does (a relative one is ignored, as the XDG rules ask). No trailing slash.
    static std::string Of(const char* variable, const char* underHome);

    // The game's folder in that base folder, never the asset folder `assets`, inside it, or
    // holding it (deleting one must never delete the other): the first of
    //   <base>/critter-link, <base>/critter-link/<aside>, <base>/critter-link-<aside>
    // that is clear of it. `aside` names what is kept ("progress", "log"). An install to
    // ~/.local puts the assets in ~/.local/share/critter-link itself (the progress then goes
    // to ~/.local/share/critter-link-progress) or in a folder below it (then to
    // .../critter-link/progress). Empty when there is no base folder or none is clear (an
    // asset folder holding the base folder itself). An empty `assets` keeps clear of nothing.
    static std::string GameFolder(const char* variable, const char* underHome,
                                  const std::string& assets, const char* aside);

    // The log file's default: "critter-link.log" in GameFolder of the state folder
    // ($XDG_STATE_HOME, else ~/.local/state), else in the working directory.
    static std::string LogFile(const std::string& assets);

    // Whether one of the two folders is the other or lies inside it, after links and dot
    // segments are resolved as far as the folders exist.
    static bool Overlap(const std::string& a, const std::string& b);
};

}  // namespace engine
