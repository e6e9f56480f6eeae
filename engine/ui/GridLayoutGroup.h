// Lays the active children of a widget out in a grid of equal cells, row by row from the
// top left, with a fixed number of columns. The widget layout applies it every time it
// lays the tree out, so cells added or shown later fall into place by themselves.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/TextAnchor.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class GridLayoutGroup : public Component {
  public:
    struct Padding {
        float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;  // canvas units
    };

    glm::vec2 cellSize{100.f, 100.f};  // canvas units
    glm::vec2 spacing{0.f, 0.f};       // between cells, canvas units
    int constraintCount = 1;           // columns
    Padding padding;
    // Where the block of cells sits when it is smaller than the rectangle.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The width and height the cells need, padding included, for `childCount` children.
    glm::vec2 PreferredSize(int childCount) const;
    // Anchors every active child with a RectTransform to the top left of `rectSize` (the
    // grid widget's own size) and places it in its cell. Inactive children keep their
    // place in neither the grid nor the count.
    void Arrange(glm::vec2 rectSize) const;
};

}  // namespace engine
