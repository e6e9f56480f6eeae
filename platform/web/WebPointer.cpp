// Touch and mouse callbacks of emscripten/html5.h feeding the window's pointer list.
#include "platform/web/WebPointer.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include "platform/Input.h"
#include "platform/web/WebCanvas.h"

namespace engine {
namespace {

WebPointer::Sink g_sink;
// The finger being followed; others are ignored until it lifts, as a one-finger game does.
bool g_fingerDown = false;
int g_finger = 0;
constexpr glm::vec2 kOffCanvas{-1.f, -1.f};

glm::vec2 ToPixels(long x, long y) {
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * WebCanvas::pixelsPerCssPixel();
}

const EmscriptenTouchPoint* Followed(const EmscriptenTouchEvent& e) {
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        if (t.isChanged && t.identifier == g_finger) return &t;
    }
    return nullptr;
}

// Returning true cancels the browser's default: no scrolling or zooming, and none of the
// mouse events a browser makes up after a tap, which would press a second time.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        if (g_fingerDown) return EM_TRUE;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            g_fingerDown = true;
            g_finger = t.identifier;
            const glm::vec2 p = ToPixels(t.targetX, t.targetY);
            Input::SetPointerPosition(p);
            if (g_sink) g_sink(true, p);
            break;
        }
        return EM_TRUE;
    }
    const EmscriptenTouchPoint* t = g_fingerDown ? Followed(*e) : nullptr;
    if (!t) return EM_TRUE;
    const glm::vec2 p = ToPixels(t->targetX, t->targetY);
    Input::SetPointerPosition(p);
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) return EM_TRUE;
    g_fingerDown = false;
    // A cancelled touch (the system took the gesture) lets go off the canvas, so the
    // press ends without tapping what it was on.
    const glm::vec2 at = type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? kOffCanvas : p;
    if (g_sink) g_sink(false, at);
    return EM_TRUE;
}

// The canvas's top left corner in the page's client coordinates (CSS pixels).
EM_JS(double, critter_canvas_left, (),
      { return document.querySelector('#canvas').getBoundingClientRect().left; });
EM_JS(double, critter_canvas_top, (),
      { return document.querySelector('#canvas').getBoundingClientRect().top; });

bool g_mouseDown = false;

// The left button stands in for the finger; a touch in progress owns the pointer. The press
// must land on the canvas; the moves and the release are followed on the whole window, so a
// drag that leaves the canvas still ends where the button comes up.
EM_BOOL OnCanvasMouseDown(int, const EmscriptenMouseEvent* e, void*) {
    if (g_fingerDown || g_mouseDown || e->button != 0) return EM_FALSE;
    g_mouseDown = true;
    const glm::vec2 p = ToPixels(e->targetX, e->targetY);
    Input::SetPointerPosition(p);
    if (g_sink) g_sink(true, p);
    return EM_TRUE;
}

EM_BOOL OnWindowMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (!g_mouseDown || (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button != 0)) return EM_FALSE;
    const glm::vec2 css(static_cast<double>(e->clientX) - critter_canvas_left(),
                        static_cast<double>(e->clientY) - critter_canvas_top());
    const glm::vec2 p = css * WebCanvas::pixelsPerCssPixel();
    Input::SetPointerPosition(p);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        g_mouseDown = false;
        if (g_sink) g_sink(false, p);
    }
    return EM_TRUE;
}

}  // namespace

void WebPointer::Attach(Sink sink) {
    g_sink = std::move(sink);
    const char* canvas = WebCanvas::kSelector;
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, OnCanvasMouseDown);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE,
                                    OnWindowMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE,
                                      OnWindowMouse);
}

}  // namespace engine
