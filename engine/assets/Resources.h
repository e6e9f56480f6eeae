// Loads the pictures of a named resource folder, sorted by file name, once per
// run; the textures live until the program ends. Also keeps the run's list of assets
// that could not be used, so the app can end the run instead of playing without them.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Texture.h"

namespace engine {

class Resources {
  public:
    // The directory that holds the resource folders (DefaultAssetFolder until set); its
    // manifest is read afresh at the next asset read.
    static void SetRoot(std::string dir);
    static const std::string& root();

    // Every PNG of <root>/<folder>, sorted by file name; empty when the folder is
    // missing. A file that cannot be decoded is skipped. Either is logged and marked broken.
    static const std::vector<const Texture*>& LoadAll(const std::string& folder);
    // The picture <root>/<folder>/<name>.png; nullptr when it is missing (one error line
    // naming the file, and marked broken) or did not decode (LoadAll said so already).
    static const Texture* Find(const std::string& folder, const std::string& name);

    // Every asset loader calls this, after its error line naming the file, for a file it
    // could not use; the list lasts until Clear.
    static void MarkBroken(const std::string& path);
    static const std::vector<std::string>& broken();
    // Tests and generators put textures under a folder name without files.
    static void Provide(const std::string& folder, std::vector<Texture> textures);
    // Decodes <root>/<folder>/<name>.png into each texture Provide put under the folder,
    // in place, so everything holding them sees the pixels: for pictures that arrive after
    // start-up (the browser loads the board's behind the home screen). False when the
    // folder was never provided or a file is missing or broken (logged and marked).
    static bool Refill(const std::string& folder);
    // Forgets the loaded folders, the broken assets and the manifest read.
    static void Clear();
};

}  // namespace engine
