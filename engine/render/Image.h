// An image widget: a picture (or a plain colour), tinted, drawn only while
// enabled; the fill amount cuts it horizontally from the left (0 empty, 1 whole).
// The picture is stretched over the widget's rectangle, its top row at the top.
#pragma once

#include <glm/glm.hpp>

#include "engine/assets/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

class Image : public Component {
  public:
    const Texture* texture = nullptr;  // null draws the colour alone
    glm::vec4 color{1.f, 1.f, 1.f, 1.f};
    float fillAmount = 1.f;
    // Taps on the image reach its widget (or the nearest parent that handles them);
    // decorative images turn it off so taps pass through to what lies below.
    bool raycastTarget = true;
    // A veil: its colour dims the whole window, the bars beside a letterboxed view included,
    // as the shade behind a card does on a phone's whole screen (WindowVeil.h).
    bool veilsWindow = false;
};

}  // namespace engine
