// Page turning by arrows and by drags.
#include "widgets/PagedScroll.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/ui/WidgetLayout.h"
#include "presentation/EffectControl.h"

namespace game {

int PagedScroll::RowsPerPage() const {
    const std::optional<engine::WidgetLayout::Widget> view = engine::WidgetLayout::Locate(*node());
    if (!view || rowPitch <= 0.f) return 1;
    const int fit = static_cast<int>((view->size.y - padTop + rowGap) / rowPitch);
    return std::clamp(fit, 1, std::max(1, rows));
}

int PagedScroll::Pages() const {
    const int perPage = RowsPerPage();
    return std::max(1, (rows + perPage - 1) / perPage);
}

int PagedScroll::Page() const {
    return page_;
}

float PagedScroll::PageY(int page) const {
    return origin.y + static_cast<float>(page * RowsPerPage()) * rowPitch;
}

float PagedScroll::UnitsPerPixel() const {
    const std::optional<engine::WidgetLayout::Widget> view = engine::WidgetLayout::Locate(*node());
    const float ppu = view ? view->PixelsPerUnit() : 0.f;
    return ppu > 0.f ? 1.f / ppu : 0.f;
}

void PagedScroll::FitMask(float viewHeight, int perPage) {
    // The window ends half a gap under the page's last row, where the next row's top would
    // begin to show; never past the view itself.
    const float rowsHeight =
        padTop + static_cast<float>(perPage) * rowPitch - rowGap + 0.5f * rowGap;
    mask->insetBottom = std::max(0.f, viewHeight - rowsHeight);
}

void PagedScroll::ShowPage(int row, bool animate) {
    if (mask) {
        const std::optional<engine::WidgetLayout::Widget> view =
            engine::WidgetLayout::Locate(*node());
        if (view) FitMask(view->size.y, RowsPerPage());
    }
    page_ = std::clamp(row / RowsPerPage(), 0, Pages() - 1);
    const glm::vec2 target{origin.x, PageY(page_)};
    StopTask(slide_);
    if (animate && node()->activeInHierarchy()) {
        slide_ = StartTask(EffectControl::MoveAnchor(*content, target, turnTime, nullptr));
    } else {
        content->anchoredPosition = target;
    }
    if (onPageChanged) onPageChanged(page_, Pages());
}

void PagedScroll::Turn(int pagesBy) {
    ShowPage((page_ + pagesBy) * RowsPerPage(), true);
}

void PagedScroll::OnBeginDrag(glm::vec2 px) {
    // The rows stop under the finger, even in the middle of a slide.
    StopTask(slide_);
    dragFrom_ = px;
    dragStartY_ = content->anchoredPosition.y;
}

void PagedScroll::OnDrag(glm::vec2 px) {
    // Screen y grows downwards, canvas y upwards: a finger moving up lifts the rows.
    float y = dragStartY_ + (dragFrom_.y - px.y) * UnitsPerPixel();
    const float top = PageY(0);
    const float bottom = PageY(Pages() - 1);
    if (y < top) y = top - (top - y) * overscrollGive;
    if (y > bottom) y = bottom + (y - bottom) * overscrollGive;
    content->anchoredPosition.y = y;
}

void PagedScroll::OnEndDrag(glm::vec2 px) {
    OnDrag(px);
    const float pageHeight = static_cast<float>(RowsPerPage()) * rowPitch;
    const float moved = content->anchoredPosition.y - PageY(page_);
    // Past the share of a page, the drag settles on the next page in its direction.
    const float pages = std::abs(moved) / pageHeight;
    const int by = static_cast<int>(std::floor(pages + 1.f - turnShare));
    Turn(moved < 0.f ? -by : by);
}

}  // namespace game
