// The XDG base folders from the environment, and the game's folder in one.
#include "engine/services/XdgFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGame = "critter-link";

std::string AbsoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || value[0] != '/') return {};
    std::string dir = value;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// The folder as the file system has it: links followed where they exist, the rest as
// written. A path that cannot be resolved (a loop of links) is compared as written.
fs::path Resolved(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    if (ec) p = fs::absolute(dir, ec).lexically_normal();
    // "a/b/" and "a/b" are one folder.
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return p;
}

// Whether `inner` is `outer` or lies inside it, component by component ("/a/bc" is not
// inside "/a/b").
bool Within(const fs::path& inner, const fs::path& outer) {
    const auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}

}  // namespace

std::string XdgFolder::Of(const char* variable, const char* underHome) {
    std::string dir = AbsoluteFolder(variable);
    if (!dir.empty()) return dir;
    dir = AbsoluteFolder("HOME");
    if (dir.empty()) return {};
    return (dir == "/" ? "" : dir) + "/" + underHome;
}

bool XdgFolder::Overlap(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    const fs::path ra = Resolved(a);
    const fs::path rb = Resolved(b);
    return Within(ra, rb) || Within(rb, ra);
}

std::string XdgFolder::GameFolder(const char* variable, const char* underHome,
                                  const std::string& assets, const char* aside) {
    const std::string base = Of(variable, underHome);
    if (base.empty()) return {};
    const std::string own = (base == "/" ? "" : base) + "/" + kGame;
    for (const std::string& dir : {own, own + "/" + aside, own + "-" + aside}) {
        if (!Overlap(dir, assets)) return dir;
    }
    return {};
}

std::string XdgFolder::LogFile(const std::string& assets) {
    const std::string dir = GameFolder("XDG_STATE_HOME", ".local/state", assets, "log");
    return (dir.empty() ? "" : dir + "/") + "critter-link.log";
}

}  // namespace engine
