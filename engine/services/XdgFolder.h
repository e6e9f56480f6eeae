// Where a desktop keeps a user's files: the XDG base folders (config, data, state), each an
// environment variable with a default under the home folder.
#pragma once

#include <string>

namespace engine {

struct XdgFolder {
    // `$variable` when it names an absolute folder, else `$HOME/underHome`; empty when
    // neither does (a relative one is ignored, as the XDG rules ask). No trailing slash.
    static std::string Of(const char* variable, const char* underHome);
};

}  // namespace engine
