// Whole-file reads of the asset folder's files, each checked against the folder's manifest
// before a decoder sees a byte of it.
#pragma once

#include <cstddef>
#include <string>

#include "engine/assets/ReadFile.h"

namespace engine {

// Reads `path` as ReadFile does; when it lies inside the asset folder (Resources::root()),
// its bytes must also be the ones the folder's manifest lists for it, size and SHA-256, or it
// is refused (Failed, the error saying why). A folder without a usable manifest refuses all
// of its files. A file outside the folder (the system's fallback font), or a link in it that
// leads out of it (an installed package's font), is read as it is.
FileBytes ReadAsset(const std::string& path, std::size_t limit);

// Reads the asset folder's manifest now, so that a folder without a usable one is refused
// before anything is decoded: false after one error line saying why, and how to make one.
bool CheckAssetManifest();

// Drops the manifest read so far; the next asset read reads it again (a new asset folder,
// or a test that rewrote its folder).
void ForgetAssetManifest();

}  // namespace engine
