// The asset folder's list of files with their sizes and SHA-256 digests, as the asset
// generator writes it, read strictly: the folder is only trusted as far as this list goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Sha256.h"

namespace engine {

class AssetManifest {
  public:
    // The file in the asset folder, and its first line, which names the format:
    // every further line is "<sha256 in lowercase hex> <size in bytes> <relative path>".
    static constexpr const char* kFileName = "manifest.txt";
    static constexpr std::string_view kHeader = "critter-link asset manifest 1: sha256 size path";
    // A manifest of our few hundred files is tens of kilobytes.
    static constexpr std::size_t kMaxBytes = 1u << 20;
    // No asset comes near this; a larger stated size is a damaged line.
    static constexpr uint64_t kMaxAssetBytes = uint64_t{1} << 30;

    struct Entry {
        uint64_t size = 0;  // bytes
        Sha256::Digest digest{};
    };

    // Any line that is not exactly as the generator writes it refuses the whole text: a
    // manifest that is wrong in one place is not trusted in any other. On refusal `error`
    // says "line N: why".
    static std::optional<AssetManifest> Parse(std::string_view text, std::string& error);

    // The path as a manifest may hold it: segments of printable ASCII other than space and
    // backslash, joined by single slashes, none empty, "." or "..". So no name in the list
    // can lead out of the folder, whatever the file says.
    static bool IsPlainRelativePath(std::string_view path);

    // Empty when `bytes` are the file `name` (a plain relative path) the manifest lists;
    // else why not, ready to follow "<path>: ". The size is compared before any hashing.
    std::string Check(const std::string& name, const std::vector<uint8_t>& bytes) const;

    std::size_t size() const { return entries_.size(); }

  private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
