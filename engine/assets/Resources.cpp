// Resource folders: PNG files decoded by PictureDecoder, cached per folder name.
#include "engine/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "engine/assets/AssetFolder.h"
#include "engine/assets/PictureDecoder.h"
#include "engine/assets/ReadAsset.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

// Decodes a folder's PNG files into textures on first request and answers later requests from a
// cache keyed by folder name. LoadAll lists and sorts the files and hands them to DecodeAll, then
// logs failures and stores results on the calling thread. Find searches what LoadAll returns,
// while Provide fills a cache entry without files and Refill later loads pixels into it. The
// cache, broken list and root are shared without a lock, so decoding threads must not touch them.
struct Folder {
    // One allocation per texture, so the pointers in list stay valid while this vector grows.
    std::vector<std::unique_ptr<Texture>> owned;
    std::vector<const Texture*> list;
};

// Adding to a std::map leaves its other entries in place, so lists already returned by LoadAll
// survive the loading of further folders.
std::map<std::string, Folder>& Cache() {
    static std::map<std::string, Folder> cache;
    return cache;
}

// Our pictures are a few hundred kilobytes; a file this large is not one of them.
constexpr std::size_t kMaxPictureBytes = 64u << 20;

struct Decoded {
    std::optional<Texture> texture;
    std::string error;  // the whole log line when there is no texture
};

// One picture decoded. Touches nothing shared, so several run at once.
Decoded Decode(const std::filesystem::path& p) {
    Decoded out;
    const FileBytes file = ReadAsset(p.string(), kMaxPictureBytes);
    if (!file.ok()) {
        out.error = "cannot read picture " + file.error;
        return out;
    }
    std::string error;
    std::optional<Texture> tex = PictureDecoder::Decode(file.bytes, error);
    if (!tex) {
        out.error = "cannot decode picture " + p.string() + ": " + error;
        return out;
    }
    // Find compares against this stem: star.png is found as "star".
    tex->name = p.stem().string();
    out.texture = std::move(tex);
    return out;
}

// A folder's pictures are most of the start-up work: on desktop they are decoded on a few
// threads that are joined before the caller goes on (the browser build has no threads).
std::vector<Decoded> DecodeAll(const std::vector<std::filesystem::path>& files) {
    // One slot per file, made up front: threads write to separate elements without a lock, and
    // out[i] belongs to files[i].
    std::vector<Decoded> out(files.size());
#ifdef __EMSCRIPTEN__
    for (std::size_t i = 0; i < files.size(); ++i) out[i] = Decode(files[i]);
#else
    constexpr unsigned kMaxThreads = 4;
    // hardware_concurrency may return 0 when it cannot tell; the outer max turns that into 1.
    // Eight cores and three files give three threads.
    const unsigned threads =
        std::max(1u, std::min({kMaxThreads, std::thread::hardware_concurrency(),
                               static_cast<unsigned>(files.size())}));
    auto work = [&](unsigned first) {
        // Each worker strides through the list: with ten files and four threads, worker 1 takes
        // files 1, 5 and 9.
        for (std::size_t i = first; i < files.size(); i += threads) out[i] = Decode(files[i]);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, t);
    work(0);
    for (std::thread& t : pool) t.join();
#endif
    return out;
}

std::vector<std::string>& Broken() {
    static std::vector<std::string> paths;
    return paths;
}

std::string& Root() {
    static std::string root = DefaultAssetFolder();
    return root;
}

}  // namespace

void Resources::SetRoot(std::string dir) {
    Root() = std::move(dir);
    ForgetAssetManifest();
}
const std::string& Resources::root() {
    return Root();
}

const std::vector<const Texture*>& Resources::LoadAll(const std::string& folder) {
    auto it = Cache().find(folder);
    if (it != Cache().end()) return it->second.list;
    // The entry exists before the disk is read, so a folder that fails is remembered as empty and
    // is not scanned or logged again until Clear.
    Folder& f = Cache()[folder];

    namespace fs = std::filesystem;
    const fs::path dir = fs::path(Root()) / folder;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec)) {
        if (d->path().extension() == ".png") files.push_back(d->path());
    }
    // An error partway through the listing gives up the whole folder, even if some files were
    // already found.
    if (ec || files.empty()) {
        Log::Error("resource folder " + dir.string() + " is missing or holds no pictures");
        MarkBroken(dir.string());
        return f.list;
    }
    // Directory iteration has no defined order; sorting makes the list the same on every run.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    std::vector<Decoded> decoded = DecodeAll(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!decoded[i].texture) {
            Log::Error(decoded[i].error);
            MarkBroken(files[i].string());
            continue;
        }
        f.owned.push_back(std::make_unique<Texture>(std::move(*decoded[i].texture)));
        f.list.push_back(f.owned.back().get());
    }
    return f.list;
}

const Texture* Resources::Find(const std::string& folder, const std::string& name) {
    for (const Texture* tex : LoadAll(folder)) {
        if (tex->name == name) return tex;
    }
    const std::filesystem::path dir = std::filesystem::path(Root()) / folder;
    const std::string path = (dir / (name + ".png")).string();
    // A missing folder or an undecodable file has had its line already: one line per file.
    for (const std::string& b : Broken()) {
        // These strings match because LoadAll marks paths built from the same root and folder.
        // Marking a missing picture below likewise keeps the next Find for it quiet.
        if (b == path || b == dir.string()) return nullptr;
    }
    Log::Error("missing picture " + path);
    MarkBroken(path);
    return nullptr;
}

void Resources::MarkBroken(const std::string& path) {
    Broken().push_back(path);
}

const std::vector<std::string>& Resources::broken() {
    return Broken();
}

void Resources::Provide(const std::string& folder, std::vector<Texture> textures) {
    Folder& f = Cache()[folder];
    // Providing a folder again destroys its earlier textures, so pointers to them must no longer
    // be used.
    f.owned.clear();
    f.list.clear();
    for (Texture& t : textures) {
        f.owned.push_back(std::make_unique<Texture>(std::move(t)));
        f.list.push_back(f.owned.back().get());
    }
}

bool Resources::Refill(const std::string& folder) {
    const auto it = Cache().find(folder);
    if (it == Cache().end()) return false;
    const std::filesystem::path dir = std::filesystem::path(Root()) / folder;
    bool all = true;
    for (const std::unique_ptr<Texture>& tex : it->second.owned) {
        const std::filesystem::path file = dir / (tex->name + ".png");
        Decoded decoded = Decode(file);
        if (!decoded.texture) {
            Log::Error(decoded.error);
            MarkBroken(file.string());
            all = false;
            continue;
        }
        // Only size and pixels are replaced, so the texture keeps its address and name. After a
        // failed decode it keeps its previous contents.
        tex->width = decoded.texture->width;
        tex->height = decoded.texture->height;
        tex->rgba = std::move(decoded.texture->rgba);
    }
    return all;
}

void Resources::Clear() {
    // Destroys the cached textures, so pointers from LoadAll and Find end here; the root stays
    // set.
    Cache().clear();
    Broken().clear();
    ForgetAssetManifest();
}

}  // namespace engine
