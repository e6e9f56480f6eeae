// The asset folder found from the running program's path, so no build path is compiled in.
#include "engine/assets/AssetFolder.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::string DefaultAssetFolder() {
#ifdef __EMSCRIPTEN__
    // The page preloads the assets into the virtual file system under this name.
    return "assets";
#else
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    const fs::path dir = ec ? fs::current_path(ec) : program.parent_path();
    // The install rules put the program in <prefix>/games and its assets here.
    const fs::path installed = (dir / ".." / "share" / "games" / "critter-link").lexically_normal();
    if (fs::is_directory(installed, ec)) return installed.string();
    // The generator writes its stamp last, so only a complete build-tree folder has one. The
    // game sits at the top of its build tree, test programs one or two folders below.
    constexpr int kBuildTreeDepth = 3;
    fs::path up = dir;
    for (int i = 0; i < kBuildTreeDepth && !up.empty(); ++i, up = up.parent_path()) {
        if (fs::exists(up / "assets" / ".stamp", ec)) return (up / "assets").string();
    }
    return installed.string();
#endif
}

}  // namespace engine
