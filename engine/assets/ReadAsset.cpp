// The one gate every asset read goes through: the bytes read are the bytes checked, so a file
// swapped between a check and a read cannot slip past.
#include "engine/assets/ReadAsset.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/assets/AssetManifest.h"
#include "engine/assets/Resources.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

struct Loaded {
    std::string root;
    std::shared_ptr<const AssetManifest> manifest;
    std::string error;  // why there is no manifest
};

// The command that writes a manifest for the folder `dir`, run from the game's source tree.
std::string ManifestCommand(const std::string& dir) {
    return "node assets/generate.mjs --manifest " + dir;
}

// Pictures are decoded on several threads at once, each asking for the manifest.
std::mutex g_mutex;
std::unique_ptr<Loaded> g_loaded;

std::unique_ptr<Loaded> Load(const std::string& root) {
    auto out = std::make_unique<Loaded>();
    out->root = root;
    const std::string file = (std::filesystem::path(root) / AssetManifest::kFileName).string();
    const FileBytes bytes = ReadFile(file, AssetManifest::kMaxBytes);
    if (bytes.status == FileBytes::Status::Missing) {
        out->error =
            "no asset manifest " + file + ": make one with `" + ManifestCommand(root) + "`";
        return out;
    }
    if (!bytes.ok()) {
        out->error = "cannot read asset manifest " + bytes.error;
        return out;
    }
    std::string why;
    std::optional<AssetManifest> parsed = AssetManifest::Parse(bytes.text(), why);
    if (!parsed) {
        out->error = "bad asset manifest " + file + ", " + why;
        return out;
    }
    out->manifest = std::make_shared<const AssetManifest>(std::move(*parsed));
    return out;
}

// The manifest of the current asset folder, read once; null with `error` set when unusable.
std::shared_ptr<const AssetManifest> Current(const std::string& root, std::string& error) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_loaded || g_loaded->root != root) g_loaded = Load(root);
    error = g_loaded->error;
    return g_loaded->manifest;
}

// An installed package links its font to the system's copy (fonts-quicksand) rather than
// shipping a second one: that file belongs to the system's package, which may update it, so
// it is read as the fallback font is, not held to the digest it had when the game was built.
bool LinksOutOf(const std::string& path, const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return false;
    const fs::path target = fs::canonical(path, ec);
    if (ec) return false;
    const fs::path base = fs::canonical(root, ec);
    if (ec) return false;
    const fs::path inside = target.lexically_relative(base);
    return inside.empty() || *inside.begin() == "..";
}

}  // namespace

FileBytes ReadAsset(const std::string& path, std::size_t limit) {
    namespace fs = std::filesystem;
    const std::string& root = Resources::root();
    const fs::path relative =
        fs::path(path).lexically_normal().lexically_relative(fs::path(root).lexically_normal());
    if (relative.empty() || *relative.begin() == "..") return ReadFile(path, limit);
    if (LinksOutOf(path, root)) return ReadFile(path, limit);

    FileBytes file = ReadFile(path, limit);
    if (!file.ok()) return file;
    std::string why;
    const std::shared_ptr<const AssetManifest> manifest = Current(root, why);
    if (manifest) why = manifest->Check(relative.generic_string(), file.bytes);
    if (why.empty()) return file;
    FileBytes refused;
    refused.status = FileBytes::Status::Failed;
    refused.error = path + ": " + why;
    return refused;
}

bool CheckAssetManifest() {
    std::string error;
    if (Current(Resources::root(), error)) return true;
    Log::Error(error);
    return false;
}

void ForgetAssetManifest() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_loaded.reset();
}

}  // namespace engine
