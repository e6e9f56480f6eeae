// The shared pieces every screen builder lays its widgets out with: the screens' pictures,
// placements, labels, buttons and the card the result and pause screens sit on.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/assets/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"

namespace game::screens {

using engine::Node;
using engine::Texture;

// A picture of a resource folder by file name; a missing one is logged by name (the app
// ends the run) and the widget shows its plain colour instead.
inline const Texture* Picture(const std::string& folder, const std::string& name) {
    return engine::Resources::Find(folder, name);
}

// Every picture the screens use, looked up once per build.
struct Art {
    const Texture* homeBackground = Picture("ui", "home-background");
    const Texture* panel = Picture("ui", "panel");
    const Texture* ribbon = Picture("ui", "ribbon");
    const Texture* shelf = Picture("ui", "shelf");
    const Texture* plank = Picture("ui", "plank");
    const Texture* badge = Picture("ui", "badge");
    const Texture* glow = Picture("ui", "glow");
    const Texture* focusRing = Picture("ui", "focus-ring");
    const Texture* focusRingWide = Picture("ui", "focus-ring-wide");
    const Texture* focusRingRound = Picture("ui", "focus-ring-round");
    const Texture* focusCursor = Picture("ui", "focus-cursor");
    const Texture* cellOpen = Picture("ui", "cell-open");
    const Texture* cellLocked = Picture("ui", "cell-locked");
    const Texture* roundGreen = Picture("ui", "round-green");
    const Texture* roundOrange = Picture("ui", "round-orange");
    const Texture* roundBlue = Picture("ui", "round-blue");
    const Texture* roundPink = Picture("ui", "round-pink");
    const Texture* roundPurple = Picture("ui", "round-purple");
    const Texture* roundYellow = Picture("ui", "round-yellow");
    const Texture* roundSpent = Picture("ui", "round-spent");
    const Texture* pillGreen = Picture("ui", "pill-green");
    const Texture* pillOrange = Picture("ui", "pill-orange");
    const Texture* back = Picture("ui", "glyph-back");
    const Texture* up = Picture("ui", "glyph-up");
    const Texture* down = Picture("ui", "glyph-down");
    const Texture* more = Picture("ui", "glyph-more");
    const Texture* exit = Picture("ui", "glyph-exit");
    const Texture* close = Picture("ui", "glyph-close");
    const Texture* timer = Picture("ui", "glyph-timer");
    const Texture* hint = Picture("icons", "hint");
    const Texture* reshuffle = Picture("icons", "reshuffle");
    const Texture* pause = Picture("icons", "pause");
    const Texture* resume = Picture("icons", "resume");
    const Texture* home = Picture("icons", "home");
    const Texture* restart = Picture("icons", "restart");
    const Texture* next = Picture("icons", "continue");
    const Texture* soundOn = Picture("icons", "sound-on");
    const Texture* soundOff = Picture("icons", "sound-off");
    const Texture* musicOn = Picture("icons", "music-on");
    const Texture* musicOff = Picture("icons", "music-off");
    const Texture* pictureSet = Picture("icons", "picture-set");
    const Texture* lock = Picture("icons", "lock");
    const Texture* star = Picture("icons", "star");
    const Texture* starGold = Picture("ui", "star-gold");
    const Texture* starEmpty = Picture("ui", "star-empty");
    const Texture* critters[5] = {Picture("ui", "title-cat"), Picture("ui", "title-fox"),
                                  Picture("ui", "title-panda"), Picture("ui", "title-frog"),
                                  Picture("ui", "title-rabbit")};
};

// Where a widget sits in its parent: anchors, pivot, position and size in canvas units.
struct Place {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 pos{0.f, 0.f};
    glm::vec2 size{100.f, 100.f};
};

Place At(glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);
Place Middle(glm::vec2 pos, glm::vec2 size);
Place Top(glm::vec2 pos, glm::vec2 size);
Place Bottom(glm::vec2 pos, glm::vec2 size);
// The parent's whole rectangle, less the given margins.
Place Fill(float left = 0.f, float right = 0.f, float top = 0.f, float bottom = 0.f);
Place TopStrip(float height);
Place BottomStrip(float height);

Node& Widget(Node& parent, const std::string& name, const Place& p);
engine::Image& Picture(Node& n, const Texture* tex, glm::vec4 color, bool catchesTaps);
// The shade behind a card over the whole screen, bars beside the game included; it takes
// the taps on it, so nothing under the card reacts.
engine::Image& Veil(Node& n, glm::vec4 color);
engine::Text& Label(Node& n, std::string text, float size, glm::vec4 color);
// Outline width and colour default to the screens' own (tuning).
void Outline(engine::Text& text);
void Outline(engine::Text& text, float width);
void Outline(engine::Text& text, float width, glm::vec4 color);
void Shadow(engine::Text& text);

// A round face with an icon on it; the icon lets taps through to the face.
Node& RoundFace(Node& parent, const std::string& name, const Place& p, const Texture* face,
                const Texture* icon, bool catchesTaps);
// A widget button: its face takes the tap.
Node& RoundButton(Node& parent, const std::string& name, const Place& p, const Texture* face,
                  const Texture* icon, std::function<void()> onClick);
// A wide button with an icon at its left end and a label in the rest of its face.
Node& PillButton(Node& parent, const std::string& name, const Place& p, const Texture* face,
                 const Texture* icon, const std::string& text, float fontSize,
                 std::function<void()> onClick);
// A holder that swells gently while it is on show, to draw the eye to the button inside.
// The swell lives on the holder: the button's tap zoom owns the button's own scale.
Node& Pulsing(Node& parent, const std::string& name, const Place& p);
void Caption(Node& parent, const std::string& name, const Place& p, const std::string& text);

// A dimmed screen with a card in the middle and a ribbon over the card's top; returns the
// card, whose rectangle the win and lose screens slide.
Node& Card(Node& panel, const Art& art, const std::string& title, glm::vec4 ribbonColor);

}  // namespace game::screens
