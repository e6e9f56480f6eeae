// The focus ring's widget and its keyboard component.
#include "scene/FocusRingScreen.h"

#include "flow/KeyFocus.h"
#include "scene/ScreenTuning.h"

namespace game::screens {

namespace t = tuning;

KeyFocus& BuildFocusRing(Node& canvasNode, const Art& art, Node* adClose) {
    // Placed and sized every frame over what it rings, from the canvas's bottom left.
    Node& n = Widget(canvasNode, "FocusRing", At({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}));
    KeyFocus& focus = n.AddComponent<KeyFocus>();
    focus.ring = &Picture(n, art.focusRing, t::kFocusRingColor, false);
    focus.ring->SetEnabled(false);
    focus.squareRing = art.focusRing;
    focus.wideRing = art.focusRingWide;
    focus.roundRing = art.focusRingRound;
    focus.cursorRing = art.focusCursor;
    focus.cursorColor = t::kFocusCursorColor;
    focus.color = t::kFocusRingColor;
    focus.squareInset = t::kFocusRingInset;
    focus.wideInset = t::kFocusRingWideInset;
    focus.gap = t::kFocusRingGap;
    focus.adClose = adClose;
    return focus;
}

}  // namespace game::screens
