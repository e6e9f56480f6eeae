// Deferred board pictures: the announce list, the arrival check and the refill.
#include "platform/web/WebPictures.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "engine/assets/ReadAsset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/services/Log.h"
#include "platform/web/WebPointer.h"

namespace engine {
namespace {

// One short line per board picture: a list this large is not the package's.
constexpr std::size_t kMaxListBytes = 1u << 20;

std::vector<std::string> g_folders;
// The package writes its files in one go; the last one listed standing means all are there.
std::string g_lastFile;
bool g_done = true;

// clang-format off
EM_JS(void, critter_page_pictures_ready, (), {
    if (Module["onPicturesReady"]) Module["onPicturesReady"]();
});
// clang-format on

}  // namespace

bool WebPictures::Announce(const std::string& root) {
    const FileBytes list = ReadAsset(root + "/deferred.txt", kMaxListBytes);
    if (list.status == FileBytes::Status::Failed) {
        Log::Error("web: cannot read picture list " + list.error + "; pictures load at start-up");
        return false;
    }
    std::istringstream in{std::string(list.text())};
    std::map<std::string, std::vector<Texture>> folders;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string path;
        Texture tex;
        fields >> path >> tex.width >> tex.height;
        const std::size_t slash = path.find('/');
        if (!fields || slash == std::string::npos || tex.width <= 0 || tex.height <= 0) {
            Log::Error("web: bad line in " + root + "/deferred.txt: " + line);
            return false;
        }
        tex.name = path.substr(slash + 1);
        folders[path.substr(0, slash)].push_back(std::move(tex));
        g_lastFile = root + "/" + path + ".png";
    }
    if (folders.empty()) {
        Log::Error("web: no deferred picture list in " + root + "; pictures load at start-up");
        return false;
    }
    for (auto& [folder, textures] : folders) {
        g_folders.push_back(folder);
        Resources::Provide(folder, std::move(textures));
    }
    g_done = false;
    WebPointer::Hold(true);
    return true;
}

bool WebPictures::Poll() {
    if (g_done) return true;
    std::error_code ec;
    if (!std::filesystem::exists(g_lastFile, ec)) return false;
    g_done = true;
    for (const std::string& folder : g_folders) Resources::Refill(folder);
    WebPointer::Hold(false);
    Log::Info("web: board pictures in");
    critter_page_pictures_ready();
    return true;
}

}  // namespace engine
