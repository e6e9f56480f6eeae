// Draws the active scene into the current OpenGL ES 3.0 context each frame, through the first
// enabled camera on an active node: meshes (instanced by look, picture and mesh), lines, 3D
// text, then the widget canvases over everything. Also reads the finished frame back for
// screenshots and tests.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/WidgetLayout.h"

namespace engine {

class GlFont;
class GlLines;
class GlMeshBatch;
class GlMeshCache;
class GlShaders;
class GlSprites;
class GlTextureCache;
class GlWidgets;
class GlWorldText;
struct Letterbox;
class Node;
class Scene;
class TextMesh;

class GlRenderer {
  public:
    // A soft sky blue behind everything when no camera draws (0..1 RGB).
    static constexpr glm::vec3 kBackground{0.53f, 0.78f, 0.90f};

    struct FrameStats {
        int drawCalls = 0;
        int meshDrawCalls = 0;
        int meshInstances = 0;
        int lineSegments = 0;
        int spriteQuads = 0;  // widget pictures and glyphs, 3D text included
        int widgets = 0;
    };

    // Needs the window's context to be current; compiles the programs at once.
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when a program failed to build (logged); the renderer then only clears.
    bool ok() const { return ok_; }

    // Draws one frame of `scene` into the framebuffer's letterboxed view (Letterbox.h), the
    // bars beside it in the camera's clear colour under the veil of a card that is up
    // (WindowVeil.h); nothing when it is empty. The projection
    // follows App::screenSize, which the window keeps equal to the view.
    void Render(Scene& scene, glm::ivec2 framebuffer);
    // The current scene, or just the background when there is none.
    void Render(glm::ivec2 framebuffer);

    const FrameStats& stats() const { return stats_; }
    // The veil over the bars in the last frame drawn (transparent: none). The browser's
    // bars are the page's, which shades them with it.
    glm::vec4 windowVeil() const { return windowVeil_; }

    // The frame drawn so far (read before the swap), rows top to bottom, 3 bytes per pixel.
    // False, after one error line, when the context cannot give it.
    bool ReadPixels(std::vector<uint8_t>& rgb, int& w, int& h);

  private:
    struct WorldLabel {
        const TextMesh* text;
        glm::vec3 position;
        float scale;
    };

    void Collect(Node& node, const glm::mat4& parentWorld);
    // Draws windowVeil_ over the bars beside the view, then sets the view's viewport back.
    void VeilBars(const Letterbox& box);
    GlFont* Font();

    std::unique_ptr<GlShaders> shaders_;
    std::unique_ptr<GlMeshCache> meshes_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlMeshBatch> batch_;
    std::unique_ptr<GlLines> lines_;
    std::unique_ptr<GlSprites> sprites_;
    std::unique_ptr<GlWidgets> widgets_;
    std::unique_ptr<GlWorldText> worldText_;
    std::unique_ptr<GlFont> font_;
    unsigned fontVersion_ = ~0u;
    bool fontFailed_ = false;

    WidgetLayout layout_;
    std::vector<WorldLabel> labels_;
    FrameStats stats_;
    glm::ivec2 viewport_{0};     // the letterboxed view, pixels
    glm::ivec2 framebuffer_{0};  // the whole window, pixels
    glm::vec4 windowVeil_{0.f};
    bool ok_ = false;
};

}  // namespace engine
