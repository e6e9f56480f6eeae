// A text widget: a string drawn inside its rectangle at a size in canvas units, wrapped at
// the rectangle's width and placed by its alignment, optionally with a shadow or an outline.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/render/TextAnchor.h"
#include "engine/scene/Component.h"

namespace engine {

class Text : public Component {
  public:
    enum class Effect { None, Shadow, Outline };

    std::string text;       // UTF-8; '\n' starts a new line
    float fontSize = 40.f;  // line height in canvas units (ascent to descent)
    glm::vec4 color{0.f, 0.f, 0.f, 1.f};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;  // break lines at spaces to fit the rectangle's width
    Effect effect = Effect::None;
    glm::vec4 effectColor{0.f, 0.f, 0.f, 0.5f};
    // Shadow: its offset in canvas units (x right, y up). Outline: x is its thickness.
    glm::vec2 effectDistance{2.f, -2.f};
    // Labels sit on buttons whose image takes the tap; a text only catches taps when asked.
    bool raycastTarget = false;
};

}  // namespace engine
