// Canvas backing store sizing through emscripten/html5.h.
#include "platform/web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The page asks a worker's offscreen context while the downloads run (Module.webglRenderer),
// as making a context costs a long task on a slow phone. Where it could not, a throwaway
// context asks here, so the game's own context keeps no extension it does not use.
// clang-format off
EM_JS(int, critter_webgl_is_software, (), {
    var name = Module["webglRenderer"];
    if (typeof name !== "string") {
        var gl = document.createElement("canvas").getContext("webgl2");
        if (!gl) return 0;
        var info = gl.getExtension("WEBGL_debug_renderer_info");
        name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
        var lose = gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
    }
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
});
// clang-format on

}  // namespace

bool WebCanvas::SoftwareRenderer() {
    return critter_webgl_is_software() != 0;
}

glm::ivec2 WebCanvas::Fit() {
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(kSelector, &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    int curW = 0, curH = 0;
    emscripten_get_canvas_element_size(kSelector, &curW, &curH);
    if (curW != w || curH != h) emscripten_set_canvas_element_size(kSelector, w, h);
    if (cssW > 0.0 && cssH > 0.0) {
        scale_ = {static_cast<float>(w / cssW), static_cast<float>(h / cssH)};
    }
    return {w, h};
}

}  // namespace engine
