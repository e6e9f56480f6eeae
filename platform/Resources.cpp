// Resource folders: PNG files decoded with stb_image, cached per folder name.
#include "platform/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace engine {
namespace {

// Fills and serves a cache of decoded textures keyed by folder name. LoadAll reads a folder from
// disk at its first request and later returns the stored list; Provide fills the same entry from
// memory, which LoadAll then returns without a disk read. Each Folder owns its textures, while its
// list holds plain pointers to them in the same order, so Clear ends the life of every pointer
// handed out.
struct Folder {
    std::vector<std::unique_ptr<Texture>> owned;
    std::vector<const Texture*> list;
};

std::map<std::string, Folder>& Cache() {
    static std::map<std::string, Folder> cache;
    return cache;
}

std::string& Root() {
#ifdef CRITTER_ASSET_DIR
    static std::string root = CRITTER_ASSET_DIR;
#else
    static std::string root = "assets";
#endif
    return root;
}

}  // namespace

// Affects only folders not yet cached; loaded ones keep their textures.
void Resources::SetRoot(std::string dir) {
    Root() = std::move(dir);
}
const std::string& Resources::root() {
    return Root();
}

const std::vector<const Texture*>& Resources::LoadAll(const std::string& folder) {
    auto it = Cache().find(folder);
    if (it != Cache().end()) return it->second.list;
    // Made before reading, so a missing folder is cached as an empty list and not searched again
    // on the next call.
    Folder& f = Cache()[folder];

    namespace fs = std::filesystem;
    const fs::path dir = fs::path(Root()) / folder;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec)) {
        if (d->path().extension() == ".png") files.push_back(d->path());
    }
    // An error partway through the listing also drops the names gathered so far.
    if (ec || files.empty()) {
        Log::Error("resource folder " + dir.string() + " is missing or holds no pictures");
        return f.list;
    }
    // Directory iteration has no specified order.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    for (const fs::path& p : files) {
        int w = 0, h = 0, n = 0;
        // The final 4 forces RGBA whatever n reports, so a 2 x 3 picture copies 2 * 3 * 4 = 24
        // bytes below.
        unsigned char* data = stbi_load(p.string().c_str(), &w, &h, &n, 4);
        if (!data) {
            Log::Error("cannot decode picture " + p.string());
            continue;
        }
        auto tex = std::make_unique<Texture>();
        tex->name = p.stem().string();
        tex->width = w;
        tex->height = h;
        tex->rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(data);
        f.list.push_back(tex.get());
        f.owned.push_back(std::move(tex));
    }
    return f.list;
}

void Resources::Provide(const std::string& folder, std::vector<Texture> textures) {
    Folder& f = Cache()[folder];
    // Destroys the folder's earlier textures, so pointers to them must no longer be in use.
    f.owned.clear();
    f.list.clear();
    for (Texture& t : textures) {
        f.owned.push_back(std::make_unique<Texture>(std::move(t)));
        f.list.push_back(f.owned.back().get());
    }
}

void Resources::Clear() {
    Cache().clear();
}

}  // namespace engine
