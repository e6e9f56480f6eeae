// Grid cell positions for the active children.
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

int Columns(int constraint) {
    return std::max(constraint, 1);
}

}  // namespace

glm::vec2 GridLayoutGroup::PreferredSize(int childCount) const {
    const glm::vec2 pad(padding.left + padding.right, padding.top + padding.bottom);
    if (childCount <= 0) return pad;
    const int columns = Columns(constraintCount);
    const int cols = std::min(columns, childCount);
    const int rows = (childCount + columns - 1) / columns;
    return pad +
           glm::vec2(
               static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x,
               static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
}

void GridLayoutGroup::Arrange(glm::vec2 rectSize) const {
    const Node* self = node();
    if (!self) return;
    int count = 0;
    for (std::size_t i = 0; i < self->childCount(); ++i) {
        const Node& c = self->child(i);
        if (c.activeSelf() && c.GetComponent<RectTransform>()) ++count;
    }
    if (count == 0) return;

    // A block narrower or shorter than the rectangle is shifted by the alignment; one
    // that is larger sticks out on the far side, like a page that scrolls.
    const glm::vec2 need = PreferredSize(count);
    const glm::vec2 f = AnchorFraction(childAlignment);
    const float offsetX = padding.left + std::max(rectSize.x - need.x, 0.f) * f.x;
    const float offsetY = padding.top + std::max(rectSize.y - need.y, 0.f) * (1.f - f.y);

    const int cols = Columns(constraintCount);
    int index = 0;
    for (std::size_t i = 0; i < self->childCount(); ++i) {
        const Node& c = self->child(i);
        RectTransform* rt = c.GetComponent<RectTransform>();
        if (!c.activeSelf() || !rt) continue;
        const int col = index % cols;
        const int row = index / cols;
        ++index;
        // Distances from the grid's top left corner to the cell's top left corner.
        const float x = offsetX + static_cast<float>(col) * (cellSize.x + spacing.x);
        const float y = offsetY + static_cast<float>(row) * (cellSize.y + spacing.y);
        rt->anchorMin = rt->anchorMax = {0.f, 1.f};
        rt->sizeDelta = cellSize;
        rt->anchoredPosition = {x + cellSize.x * rt->pivot.x,
                                -(y + cellSize.y * (1.f - rt->pivot.y))};
    }
}

}  // namespace engine
