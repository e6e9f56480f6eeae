// Placements, labels, buttons and the card of the screens.
#include "scene/ScreenWidgets.h"

#include <algorithm>
#include <utility>

#include "engine/render/TextFit.h"
#include "engine/ui/RectTransform.h"
#include "scene/ScreenTuning.h"
#include "widgets/EventBindings.h"
#include "widgets/OnClickCanvasButton.h"
#include "widgets/ScaleInOut.h"

namespace game::screens {

namespace t = tuning;

// Where the wide letters of East Asian scripts begin (CJK radicals; kana, hangul and the
// ideographs lie above).
constexpr uint32_t kFirstWideLetter = 0x2E80;

// Both anchors are the same point, so the size is the widget's real size and does not follow the
// parent's. The pivot stays in the middle: the position places the widget's centre, whichever
// anchor is given.
Place At(glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    return {anchor, anchor, {0.5f, 0.5f}, pos, size};
}
Place Middle(glm::vec2 pos, glm::vec2 size) {
    return At({0.5f, 0.5f}, pos, size);
}
// The anchor is the parent's top edge and y grows upwards, so a widget inside the parent has a
// negative y: one 80 high touches the edge from within at y = -40.
Place Top(glm::vec2 pos, glm::vec2 size) {
    return At({0.5f, 1.f}, pos, size);
}
Place Bottom(glm::vec2 pos, glm::vec2 size) {
    return At({0.5f, 0.f}, pos, size);
}
// The anchors span the parent, so the size is what is added to the parent's own size, and unequal
// margins shift the centre. With left 10 and right 30 in a parent 200 wide, the size is -40 and
// the shift -10: the widget is 160 wide and runs from 10 to 170.
Place Fill(float left, float right, float top, float bottom) {
    return {{0.f, 0.f},
            {1.f, 1.f},
            {0.5f, 0.5f},
            {(left - right) * 0.5f, (bottom - top) * 0.5f},
            {-(left + right), -(top + bottom)}};
}
// The pivot lies on the top edge, so the strip hangs down from it at full parent width, whatever
// its height.
Place TopStrip(float height) {
    return {{0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {0.f, height}};
}
Place BottomStrip(float height) {
    return {{0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {0.f, height}};
}

Node& Widget(Node& parent, const std::string& name, const Place& p) {
    Node& n = parent.AddChild(name);
    engine::RectTransform& r = n.AddComponent<engine::RectTransform>();
    r.anchorMin = p.anchorMin;
    r.anchorMax = p.anchorMax;
    r.pivot = p.pivot;
    r.anchoredPosition = p.pos;
    r.sizeDelta = p.size;
    return n;
}

engine::Image& Picture(Node& n, const Texture* tex, glm::vec4 color, bool catchesTaps) {
    engine::Image& image = n.AddComponent<engine::Image>();
    image.texture = tex;
    image.color = color;
    image.raycastTarget = catchesTaps;
    return image;
}

engine::Image& Veil(Node& n, glm::vec4 color) {
    engine::Image& image = Picture(n, nullptr, color, true);
    image.veilsWindow = true;
    return image;
}

engine::Text& Label(Node& n, std::string text, float size, glm::vec4 color) {
    engine::Text& label = n.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    // Wrapped where the box has room for more lines; a text that still does not fit shrinks
    // (engine/render/TextFit).
    label.wrap = true;
    label.alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

void Outline(engine::Text& text) {
    Outline(text, t::kOutlineWidth, t::kOutline);
}

void Outline(engine::Text& text, float width) {
    Outline(text, width, t::kOutline);
}

// The width travels in the x of the effect distance. An outline and a shadow share the same three
// fields, so a text has one or the other and the later call wins.
void Outline(engine::Text& text, float width, glm::vec4 color) {
    text.effect = engine::Text::Effect::Outline;
    text.effectColor = color;
    text.effectDistance = {width, 0.f};
}

void Shadow(engine::Text& text) {
    text.effect = engine::Text::Effect::Shadow;
    text.effectColor = t::kLabelShadow;
    text.effectDistance = t::kShadowOffset;
}
Node& RoundFace(Node& parent, const std::string& name, const Place& p, const Texture* face,
                const Texture* icon, bool catchesTaps) {
    Node& n = Widget(parent, name, p);
    Picture(n, face, t::kWhite, catchesTaps);
    // The icon is sized and lifted by the height alone, so the place needs a real height, not one
    // relative to the parent as Fill gives.
    const float side = p.size.y;
    Node& glyph =
        Widget(n, "Icon", Middle({0.f, side * t::kFaceLift}, glm::vec2(side * t::kIconShare)));
    Picture(glyph, icon, t::kWhite, false);
    return n;
}

Node& RoundButton(Node& parent, const std::string& name, const Place& p, const Texture* face,
                  const Texture* icon, std::function<void()> onClick) {
    Node& n = RoundFace(parent, name, p, face, icon, true);
    n.AddComponent<OnClickCanvasButton>().onClick.push_back(std::move(onClick));
    return n;
}

Node& PillButton(Node& parent, const std::string& name, const Place& p, const Texture* face,
                 const Texture* icon, const std::string& text, float fontSize,
                 std::function<void()> onClick) {
    Node& n = Widget(parent, name, p);
    Picture(n, face, t::kWhite, true);
    n.AddComponent<OnClickCanvasButton>().onClick.push_back(std::move(onClick));
    const float h = p.size.y;
    const float lift = h * t::kFaceLift;
    const float iconSide = h * t::kPillIconShare;
    // The icon and the label are centred together; the label's width is estimated from
    // the font's average capital (a wide CJK letter as two), and never more than the face
    // leaves it: a longer label shrinks to that room.
    float capitals = 0.f;
    // The loop has no step of its own: NextCodepoint moves i past the whole letter, so a letter of
    // several bytes counts once.
    for (std::size_t i = 0; i < text.size();) {
        capitals += engine::TextFit::NextCodepoint(text, i) >= kFirstWideLetter ? 2.f : 1.f;
    }
    const float gap = iconSide * t::kPillIconGap;
    // One font size is held back here because the label's box below is made that much wider than
    // its text.
    const float room = p.size.x * t::kPillTextShare - iconSide - gap - fontSize;
    const float textWidth = std::min(capitals * fontSize * t::kCapitalAdvance, room);
    // The left end of icon, gap and text taken as one group around the face's middle. With an icon
    // of 40, a gap of 10 and a text of 150 it is -100: the icon's centre falls on -80, the label's
    // on 25, and the group ends at 100.
    const float left = -(iconSide + gap + textWidth) * 0.5f;
    Picture(Widget(n, "Icon", Middle({left + iconSide * 0.5f, lift}, glm::vec2(iconSide))), icon,
            t::kWhite, false);
    Node& labelNode =
        Widget(n, "Label",
               Middle({left + iconSide + gap + textWidth * 0.5f, lift}, {textWidth + fontSize, h}));
    Shadow(Label(labelNode, text, fontSize, t::kWhite));
    return n;
}

Node& Pulsing(Node& parent, const std::string& name, const Place& p) {
    Node& n = Widget(parent, name, p);
    ScaleInOut& pulse = n.AddComponent<ScaleInOut>();
    pulse.to = glm::vec3(t::kButtonPulseScale, t::kButtonPulseScale, 1.f);
    pulse.duration = t::kButtonPulseTime;
    // Bound to enabling, so the swell starts again whenever the holder is shown. The lambda refers
    // to the component itself, which must stay on this node as long as the binding does.
    n.AddComponent<EventBindings>().onEnable.push_back([&pulse] { pulse.StartAnim(); });
    return n;
}

void Caption(Node& parent, const std::string& name, const Place& p, const std::string& text) {
    Label(Widget(parent, name, p), text, t::kCaptionFontSize, t::kInk);
}
Node& Card(Node& panel, const Art& art, const std::string& title, glm::vec4 ribbonColor) {
    // The shade is added before the card, as its sibling, so it lies under the card and stays in
    // place when the card slides.
    Veil(Widget(panel, "Dim", Fill()), t::kDimColor);
    Node& card = Widget(panel, "Card", Middle({0.f, 0.f}, t::kCardSize));
    Picture(card, art.panel, t::kWhite, true);
    Node& ribbon = Widget(card, "Ribbon", Middle({0.f, t::kRibbonY}, t::kRibbonSize));
    Picture(ribbon, art.ribbon, ribbonColor, false);
    Node& text = Widget(ribbon, "Title", Middle({0.f, t::kRibbonTextLift}, t::kRibbonTextBox));
    // The title's outline is the ribbon's own colour scaled by the shade, so it matches any
    // ribbon; a shade of 0.5 would turn (0.8, 0.4, 0.2) into (0.4, 0.2, 0.1). Alpha is set to 1
    // apart, so the shade does not thin the outline.
    Outline(Label(text, title, t::kRibbonFontSize, t::kWhite), t::kOutlineWidth,
            glm::vec4(glm::vec3(ribbonColor) * t::kRibbonOutlineShade, 1.f));
    return card;
}

}  // namespace game::screens
