// The XDG base folders from the environment.
#include "engine/services/XdgFolder.h"

#include <cstdlib>

namespace engine {
namespace {

std::string AbsoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || value[0] != '/') return {};
    std::string dir = value;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

std::string XdgFolder::Of(const char* variable, const char* underHome) {
    std::string dir = AbsoluteFolder(variable);
    if (!dir.empty()) return dir;
    dir = AbsoluteFolder("HOME");
    if (dir.empty()) return {};
    return (dir == "/" ? "" : dir) + "/" + underHome;
}

}  // namespace engine
