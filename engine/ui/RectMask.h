// Clips what a widget's descendants draw, and where they can be tapped, to the widget's
// own rectangle less an inset on each side: a scrolling list's window, whose rows outside
// it are neither seen nor reached.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class RectMask : public Component {
  public:
    // Canvas units taken off each side of the widget's rectangle (negative grows it).
    float insetLeft = 0.f;
    float insetRight = 0.f;
    float insetTop = 0.f;
    float insetBottom = 0.f;
};

}  // namespace engine
