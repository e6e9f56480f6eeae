// The root of a tree of widgets: it covers the whole screen and scales canvas units to
// screen pixels so a layout made for the reference resolution fits any screen.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
  public:
    glm::vec2 referenceResolution{1080.f, 1920.f};  // canvas units
    // 0 follows the screen width, 1 the screen height; between blends the two in log
    // space, so 0.5 on a screen twice as wide and half as tall keeps scale 1.
    float matchWidthOrHeight = 0.f;

    // Screen pixels per canvas unit on the current screen (App::screenSize).
    float ScaleFactor() const;
    static float ScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);
    // The canvas's size in canvas units: the screen divided by the scale factor.
    glm::vec2 Size() const;
};

}  // namespace engine
