// Texture upload on first use.
#include "platform/gl/GlTextureCache.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/render/MipChain.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

// Levels of a w x h chain: down to 1 x 1.
GLsizei LevelsOf(int w, int h) {
    // Halves the longer side with integer division: 300 x 200 goes 300, 150, 75, 37, 18, 9, 4, 2,
    // 1, which is nine levels. The storage is allocated with this count, so the upload loop in
    // Make must not go past it.
    GLsizei levels = 1;
    for (int side = std::max(w, h); side > 1; side /= 2) ++levels;
    return levels;
}

// `mipScratch` is null for a single level, or points to two buffers for a full chain. The new
// texture stays bound on the active texture unit.
GLuint Make(int w, int h, const uint8_t* rgba, std::vector<uint8_t>* mipScratch) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Storage for the whole chain at once, so the driver lays it out once.
    glTexStorage2D(GL_TEXTURE_2D, mipScratch ? LevelsOf(w, h) : 1, GL_RGBA8, w, h);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Pictures are drawn smaller than they are stored (tile faces, icons): mipmaps keep them
    // from sparkling. Each level is halved from the one above it, in two buffers by turns.
    if (mipScratch) {
        glm::ivec2 size(w, h);
        const uint8_t* above = rgba;
        for (int level = 1; size.x > 1 || size.y > 1; ++level) {
            // Level 1 reads `rgba` and writes buffer 1, level 2 reads buffer 1 and writes buffer
            // 0, so a level is never written over the one it is read from.
            std::vector<uint8_t>& out = mipScratch[level % 2];
            size = HalveRgba(above, size, out);
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE,
                            out.data());
            above = out.data();
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipScratch ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

GlTextureCache::GlTextureCache() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = Make(1, 1, white, nullptr);
}

GlTextureCache::~GlTextureCache() {
    for (const Entry& e : entries_) {
        if (e.id) glDeleteTextures(1, &e.id);
    }
    glDeleteTextures(1, &white_);
}

// A handle is the entry's index plus one, and 0 or a handle whose entry names another texture
// leads to a new upload. The returned pointer holds only until the next entry is added, which may
// move the vector.
const GlTextureCache::Entry* GlTextureCache::Find(const Texture* texture) {
    const unsigned h = texture->gpuHandle;
    if (h > 0 && h <= entries_.size() && entries_[h - 1].texture == texture)
        return &entries_[h - 1];
    Entry e;
    e.texture = texture;
    const std::size_t need =
        static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4;
    // A bad texture still gets an entry, with id 0 and `opaque` left true: that stops a second
    // error line, and both values suit the white texture Get returns for it.
    if (texture->width <= 0 || texture->height <= 0 || texture->rgba.size() != need) {
        Log::Error("renderer: texture '" + texture->name + "' has " +
                   std::to_string(texture->rgba.size()) + " bytes for " +
                   std::to_string(texture->width) + "x" + std::to_string(texture->height) +
                   " pixels; drawn white");
    } else {
        e.id = Make(texture->width, texture->height, texture->rgba.data(), mipScratch_);
        // Alpha is every fourth byte from index 3; the scan ends at the first one below 255.
        for (std::size_t i = 3; i < need && e.opaque; i += 4) e.opaque = texture->rgba[i] == 255;
    }
    entries_.push_back(e);
    texture->gpuHandle = static_cast<unsigned>(entries_.size());
    return &entries_.back();
}

GLuint GlTextureCache::Get(const Texture* texture) {
    if (!texture) return white_;
    const Entry* e = Find(texture);
    return e->id ? e->id : white_;
}

// Like Get, this may upload the texture, so it too needs the GL context current.
bool GlTextureCache::Opaque(const Texture* texture) {
    return !texture || Find(texture)->opaque;
}

}  // namespace engine
