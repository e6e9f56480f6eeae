// OpenGL ES 3.0 frame clear and framebuffer read-back.
#include "platform/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <string>

#include "platform/Log.h"

namespace engine {

GlRenderer::GlRenderer() {
    const auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("unknown");
    };
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    Log::Info("renderer: " + text(GL_RENDERER) + ", " + text(GL_VERSION) + ", " +
              std::to_string(samples) + " samples per pixel");
}

void GlRenderer::Render(glm::ivec2 framebuffer) {
    if (framebuffer.x <= 0 || framebuffer.y <= 0) return;
    if (framebuffer != viewport_) {
        glViewport(0, 0, framebuffer.x, framebuffer.y);
        viewport_ = framebuffer;
    }
    glClearColor(kBackground.x, kBackground.y, kBackground.z, 1.f);
    glClearDepthf(1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgb, int& w, int& h) {
    w = viewport_.x;
    h = viewport_.y;
    if (w <= 0 || h <= 0) {
        Log::Error("no frame has been drawn to read back");
        return false;
    }
    // RGBA bytes are the one read format every ES 3.0 context must accept.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<uint8_t> rgba(row * static_cast<std::size_t>(h));
    // Drop errors left by earlier calls so the check below is about this read alone.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
        Log::Error("cannot read the frame back (GL error " + std::to_string(err) + ")");
        return false;
    }
    // GL rows run bottom to top; image files run top to bottom.
    rgb.resize(static_cast<std::size_t>(w) * 3 * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = rgba.data() + row * static_cast<std::size_t>(h - 1 - y);
        uint8_t* dst = rgb.data() + static_cast<std::size_t>(w) * 3 * static_cast<std::size_t>(y);
        for (int x = 0; x < w; ++x) {
            dst[3 * x + 0] = src[4 * x + 0];
            dst[3 * x + 1] = src[4 * x + 1];
            dst[3 * x + 2] = src[4 * x + 2];
        }
    }
    return true;
}

}  // namespace engine
