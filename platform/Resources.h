// Loads the pictures of a named resource folder, sorted by file name, once per
// run; the textures live until the program ends.
#pragma once

#include <string>
#include <vector>

#include "platform/Texture.h"

namespace engine {

class Resources {
  public:
    // The directory that holds the resource folders (the build tree's assets).
    static void SetRoot(std::string dir);
    static const std::string& root();

    // Every PNG of <root>/<folder>, sorted by file name; empty when the folder is
    // missing (logged). A file that cannot be decoded is logged and skipped.
    static const std::vector<const Texture*>& LoadAll(const std::string& folder);
    // Tests and generators put textures under a folder name without files.
    static void Provide(const std::string& folder, std::vector<Texture> textures);
    static void Clear();
};

}  // namespace engine
