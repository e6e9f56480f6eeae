// Placement of a widget inside its parent rectangle, in canvas units: anchors
// (fractions of the parent), pivot (fraction of itself), anchored position and size.
// The node's local scale and rotation about z apply too, around the pivot (button zooms,
// wobbles); its local position is not used, the anchored position is.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    // From the anchors' reference point (the anchor rectangle at the pivot's fractions)
    // to the pivot, x right and y up.
    glm::vec2 anchoredPosition{0.f, 0.f};
    // The size beyond the anchor rectangle: the whole size when both anchors coincide.
    glm::vec2 sizeDelta{100.f, 100.f};
};

}  // namespace engine
