// Textures on the GPU: each engine texture is uploaded once (RGBA8, mipmapped, clamped),
// named by Texture::gpuHandle with the same trust rule as meshes. A 1 x 1 white texture
// stands in for "no picture", so plain colours draw through the same programs.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

namespace engine {

struct Texture;

class GlTextureCache {
  public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture of `texture`; white for null or for a texture whose pixels do not
    // match its size (logged once per texture).
    GLuint Get(const Texture* texture);
    // Whether every pixel of the texture is fully opaque (white counts as opaque): such
    // pictures need no blending and keep the depth test's early rejection.
    bool Opaque(const Texture* texture);
    GLuint white() const { return white_; }
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        const Texture* texture = nullptr;
        GLuint id = 0;
        bool opaque = true;
    };
    const Entry* Find(const Texture* texture);
    std::vector<Entry> entries_;
    GLuint white_ = 0;
    std::vector<uint8_t> mipScratch_[2];  // kept: their size only grows over a run
};

}  // namespace engine
