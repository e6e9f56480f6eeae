// Touch and mouse callbacks of emscripten/html5.h feeding the window's pointer list.
#include "platform/web/WebPointer.h"

#include <emscripten/em_js.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include "engine/scene/Input.h"
#include "engine/services/Log.h"
#include "platform/web/WebCanvas.h"

namespace engine {
namespace {

WebPointer::Sink g_sink;
bool g_held = false;
// A tap made while held: its press went to the game (the button shows it), its release waits
// here for the hold to end, and until then no other press is taken.
bool g_releaseKept = false;
glm::vec2 g_keptAt{0.f};
// The finger being followed; a second finger ends its press without a tap, so a pinch
// selects nothing.
bool g_fingerDown = false;
int g_finger = 0;
// A press is handed on only after kPressDelayMs with no second finger (or at once when the
// finger lifts or moves first): the game selects a tile on the press itself.
constexpr double kPressDelayMs = 90.0;
bool g_pressPending = false;
long g_pressTimer = 0;
glm::vec2 g_pressAt{0.f};
// After a second finger, every finger must lift before a new press counts.
bool g_waitAllUp = false;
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

// Presses are refused while a held tap waits for its release.
bool Refused() {
    return g_held && g_releaseKept;
}

void HandOnRelease(glm::vec2 px) {
    if (g_held) {
        g_releaseKept = true;
        g_keptAt = px;
        Log::Info("critter-web: press kept until the pictures are in");
        return;
    }
    if (g_sink) g_sink(false, px);
}

void HandOnPress() {
    if (!g_pressPending) return;
    g_pressPending = false;
    emscripten_clear_timeout(g_pressTimer);
    if (g_sink) g_sink(true, g_pressAt);
}

void OnPressDelay(void*) {
    g_pressTimer = 0;
    HandOnPress();
}

// Ends the followed finger's press off the canvas, so it taps nothing; a press not yet
// handed on is dropped.
void CancelPress() {
    if (g_pressPending) {
        g_pressPending = false;
        emscripten_clear_timeout(g_pressTimer);
    } else if (g_fingerDown && g_sink) {
        g_sink(false, kOffCanvas);
    }
    g_fingerDown = false;
}

int FingersLeft(const EmscriptenTouchEvent& e) {
    int left = 0;
    for (int i = 0; i < e.numTouches; ++i) left += e.touches[i].isChanged ? 0 : 1;
    return left;
}

// Returning true cancels the browser's default: no scrolling or zooming, and none of the
// mouse events a browser makes up after a tap, which would press a second time.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        int started = 0;
        const EmscriptenTouchPoint* first = nullptr;
        for (int i = 0; i < e->numTouches; ++i) {
            if (!e->touches[i].isChanged) continue;
            if (!first) first = &e->touches[i];
            ++started;
        }
        if (g_fingerDown || started > 1 || e->numTouches > started) {
            CancelPress();
            g_waitAllUp = true;
            return EM_TRUE;
        }
        if (!first || Refused() || g_waitAllUp) return EM_TRUE;
        g_fingerDown = true;
        g_finger = first->identifier;
        g_pressAt = ToPixels(first->targetX, first->targetY);
        Input::SetPointerPosition(g_pressAt);
        g_pressPending = true;
        g_pressTimer = emscripten_set_timeout(OnPressDelay, kPressDelayMs, nullptr);
        return EM_TRUE;
    }
    if (type != EMSCRIPTEN_EVENT_TOUCHMOVE && FingersLeft(*e) == 0) g_waitAllUp = false;
    const EmscriptenTouchPoint* t = g_fingerDown ? Followed(*e) : nullptr;
    if (!t) return EM_TRUE;
    const glm::vec2 p = ToPixels(t->targetX, t->targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        // The system took the gesture: the press ends without tapping what it was on.
        CancelPress();
        return EM_TRUE;
    }
    HandOnPress();
    Input::SetPointerPosition(p);
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) return EM_TRUE;
    g_fingerDown = false;
    HandOnRelease(p);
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
    if (Refused() || g_fingerDown || g_mouseDown || e->button != 0) return EM_FALSE;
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
        HandOnRelease(p);
    }
    return EM_TRUE;
}

}  // namespace

void WebPointer::Hold(bool held) {
    g_held = held;
    if (held || !g_releaseKept) return;
    g_releaseKept = false;
    Input::SetPointerPosition(g_keptAt);
    if (g_sink) g_sink(false, g_keptAt);
}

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
