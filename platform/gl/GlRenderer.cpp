// The frame: scene walk, passes in order, GL state per pass, and framebuffer read-back.
#include "platform/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Fonts.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Picking.h"
#include "engine/scene/Scene.h"
#include "engine/services/Log.h"
#include "engine/ui/Letterbox.h"
#include "engine/ui/WindowVeil.h"
#include "platform/gl/GlFont.h"
#include "platform/gl/GlLines.h"
#include "platform/gl/GlMeshBatch.h"
#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlShaders.h"
#include "platform/gl/GlSprites.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/gl/GlWidgets.h"
#include "platform/gl/GlWorldText.h"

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
    shaders_ = std::make_unique<GlShaders>();
    ok_ = shaders_->Build();
    meshes_ = std::make_unique<GlMeshCache>();
    textures_ = std::make_unique<GlTextureCache>();
    batch_ = std::make_unique<GlMeshBatch>();
    lines_ = std::make_unique<GlLines>();
    sprites_ = std::make_unique<GlSprites>();
    widgets_ = std::make_unique<GlWidgets>();
    worldText_ = std::make_unique<GlWorldText>();
    labels_.reserve(16);
}

// The GL objects go while the context is still current: the members are reset in order.
GlRenderer::~GlRenderer() = default;

GlFont* GlRenderer::Font() {
    if (fontVersion_ != Fonts::version()) {
        fontVersion_ = Fonts::version();
        fontFailed_ = false;
    }
    if (font_ && font_->ready()) return font_.get();
    if (fontFailed_) return nullptr;
    const std::vector<std::string> paths = Fonts::Chain();
    auto font = std::make_unique<GlFont>();
    if (paths.empty() || !font->Load(paths)) {
        if (paths.empty()) Log::Error("renderer: no font file found; text is not drawn");
        fontFailed_ = true;
        return nullptr;
    }
    font_ = std::move(font);
    return font_.get();
}

void GlRenderer::Collect(Node& node, const glm::mat4& parentWorld) {
    const glm::mat4 world = parentWorld * node.LocalMatrix();
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        const Component& c = node.component(i);
        if (!c.enabled()) continue;
        if (const auto* r = dynamic_cast<const MeshRenderer*>(&c)) {
            batch_->Add(*r, world, *meshes_, *textures_);
        } else if (const auto* l = dynamic_cast<const LineRenderer*>(&c)) {
            lines_->Add(*l);
        } else if (const auto* t = dynamic_cast<const TextMesh*>(&c); t && !t->text.empty()) {
            const float scale = glm::length(glm::vec3(world[0]));
            labels_.push_back({t, glm::vec3(world[3]), scale});
        }
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        Node& ch = node.child(i);
        if (ch.activeSelf()) Collect(ch, world);
    }
}

void GlRenderer::Render(glm::ivec2 framebuffer) {
    if (Scene* s = Scene::Current()) {
        Render(*s, framebuffer);
        return;
    }
    if (framebuffer.x <= 0 || framebuffer.y <= 0) return;
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    viewport_ = framebuffer;
    framebuffer_ = framebuffer;
    glClearColor(kBackground.x, kBackground.y, kBackground.z, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stats_ = FrameStats{};
}

void GlRenderer::Render(Scene& scene, glm::ivec2 window) {
    if (window.x <= 0 || window.y <= 0) return;
    stats_ = FrameStats{};
    // The clear covers the whole framebuffer, so the bars beside a letterboxed view take
    // the game's background tone; everything after it draws into the view.
    const Letterbox box = Letterbox::Fit(window);
    const glm::ivec2 framebuffer = box.size;
    if (window != framebuffer_ || framebuffer != viewport_) {
        glViewport(box.origin.x, window.y - box.origin.y - box.size.y, box.size.x, box.size.y);
        viewport_ = framebuffer;
        framebuffer_ = window;
    }
    Node& root = scene.root();
    const Camera* camera = Picking::FirstCamera(root);
    const glm::vec4 clear = camera ? camera->clearColor : glm::vec4(kBackground, 1.f);
    glClearColor(clear.x, clear.y, clear.z, 1.f);
    glClearDepthf(1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ok_) return;

    glDisable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    if (camera && root.activeSelf()) {
        const Node& cn = *camera->node();
        const glm::quat rot = cn.rotation();
        const glm::vec3 eye = cn.position();
        const glm::vec3 forward = rot * glm::vec3(0.f, 0.f, 1.f);
        const glm::mat4 view = camera->ViewMatrix();
        const glm::mat4 projection = camera->ProjectionMatrix();
        const glm::mat4 viewProjection = projection * view;

        batch_->Begin(eye, forward);
        lines_->Begin();
        labels_.clear();
        Collect(root, glm::mat4(1.f));
        batch_->Prepare();

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        using L = GlShaders::MeshLook;
        // Opaque looks first, in MeshLook order: faces before the bodies under them and the
        // background last, so depth rejects what is hidden before it is shaded. Then the
        // ground shadows, then the blended looks (faces with clear parts over their bodies,
        // textures far to near, writing depth where they are not clear); lines and labels on
        // top.
        glDisable(GL_BLEND);
        for (const L look : {L::BoxletOpaque, L::Color, L::TextureOpaque}) {
            stats_.meshDrawCalls +=
                batch_->Draw(look, shaders_->mesh(look), viewProjection, -forward);
        }
        glEnable(GL_BLEND);
        // Ground shadows lie on what is already drawn and hide under the casters themselves.
        glDepthMask(GL_FALSE);
        stats_.meshDrawCalls += batch_->DrawShadows(shaders_->shadow(), viewProjection);
        glDepthMask(GL_TRUE);
        for (const L look : {L::Boxlet, L::Texture}) {
            stats_.meshDrawCalls +=
                batch_->Draw(look, shaders_->mesh(look), viewProjection, -forward);
        }
        const float pixel = 2.f * camera->orthographicSize / static_cast<float>(framebuffer.y);
        // The connecting line runs through the ring and past raised tiles: it must never
        // hide behind a tile, so it is drawn over the scene.
        glDisable(GL_DEPTH_TEST);
        stats_.drawCalls += lines_->Draw(shaders_->line(), view, projection, pixel);
        glEnable(GL_DEPTH_TEST);
        stats_.meshInstances = batch_->instanceCount();
        stats_.lineSegments = lines_->segmentCount();

        if (!labels_.empty()) {
            if (GlFont* font = Font()) {
                sprites_->Begin();
                const glm::vec3 right = rot * glm::vec3(1.f, 0.f, 0.f);
                const glm::vec3 up = rot * glm::vec3(0.f, 1.f, 0.f);
                for (const WorldLabel& l : labels_) {
                    worldText_->Add(*l.text, l.position, l.scale, right, up, *font, *sprites_);
                }
                glDepthMask(GL_FALSE);
                stats_.spriteQuads += sprites_->quadCount();
                stats_.drawCalls += sprites_->Draw(shaders_->sprite(), viewProjection,
                                                   font->atlas(), textures_->white());
                glDepthMask(GL_TRUE);
            }
        }
        glDisable(GL_DEPTH_TEST);
    }
    stats_.drawCalls += stats_.meshDrawCalls;

    layout_.Build(root);
    stats_.widgets = static_cast<int>(layout_.widgets().size());
    if (!layout_.widgets().empty()) {
        bool anyText = false;
        for (const WidgetLayout::Widget& w : layout_.widgets()) {
            anyText = anyText || (w.text && !w.text->text.empty());
        }
        GlFont* font = anyText ? Font() : nullptr;
        sprites_->Begin();
        widgets_->Add(layout_, *textures_, font, *sprites_);
        // Screen pixels, origin top left, to clip space.
        const glm::mat4 pixels = glm::ortho(0.f, static_cast<float>(framebuffer.x),
                                            static_cast<float>(framebuffer.y), 0.f, -1.f, 1.f);
        glEnable(GL_BLEND);
        stats_.spriteQuads += sprites_->quadCount();
        stats_.drawCalls += sprites_->Draw(shaders_->sprite(), pixels, font ? font->atlas() : 0,
                                           textures_->white());
    }
    windowVeil_ = WindowVeil::Of(layout_);
    if (windowVeil_.w > 0.f && box.size.x < window.x) VeilBars(box);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

void GlRenderer::VeilBars(const Letterbox& box) {
    glViewport(0, 0, box.window.x, box.window.y);
    sprites_->Begin();
    const glm::vec4 c = windowVeil_;
    const glm::vec2 uv(0.f), params(0.f);
    using V = GlSprites::Vertex;
    for (const Rect& r : box.Bars()) {
        if (r.width <= 0.f) continue;
        const float x1 = r.x + r.width, y1 = r.y + r.height;
        sprites_->Add(textures_->white(), V{{r.x, r.y, 0.f}, uv, c, params},
                      V{{x1, r.y, 0.f}, uv, c, params}, V{{x1, y1, 0.f}, uv, c, params},
                      V{{r.x, y1, 0.f}, uv, c, params});
    }
    const glm::mat4 pixels = glm::ortho(0.f, static_cast<float>(box.window.x),
                                        static_cast<float>(box.window.y), 0.f, -1.f, 1.f);
    glEnable(GL_BLEND);
    stats_.spriteQuads += sprites_->quadCount();
    stats_.drawCalls += sprites_->Draw(shaders_->sprite(), pixels, 0, textures_->white());
    glViewport(box.origin.x, box.window.y - box.origin.y - box.size.y, box.size.x, box.size.y);
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgb, int& w, int& h) {
    // The whole window as it shows, bars included.
    w = framebuffer_.x;
    h = framebuffer_.y;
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
