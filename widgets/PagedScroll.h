// A list that scrolls by whole pages of rows: the arrows turn a page, and a finger drags
// the rows along and, on letting go, they settle on the page it dragged them towards.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace game {

class PagedScroll : public engine::Component {
  public:
    engine::RectTransform* content = nullptr;  // the rows' rectangle, moved up and down
    // The mask on this node, if any: fitted on every ShowPage to the page's whole rows, so
    // a row that only partly fits the view is not shown cut off at its bottom.
    engine::RectMask* mask = nullptr;
    glm::vec2 origin{0.f};  // the content's anchored position with the first row on top
    float rowPitch = 0.f;   // canvas units from one row to the next
    float rowGap = 0.f;     // of which the gap between rows: the last row needs none
    int rows = 0;
    float padTop = 0.f;      // canvas units above the first row inside the content
    float turnTime = 0.25f;  // s a page takes to slide in
    // A release this far (as a share of a page) from where the drag began turns the page;
    // shorter drags slide back.
    float turnShare = 0.15f;
    // How far past the first or last page the rows follow the finger, as a share of the
    // distance dragged, so the ends feel like ends.
    float overscrollGive = 0.3f;
    // Told the page on show (from 0) and the number of pages after every change.
    std::function<void(int page, int pages)> onPageChanged;

    // Rows wholly inside this node's rectangle on the current screen.
    int RowsPerPage() const;
    int Pages() const;
    // The page on show or on its way.
    int Page() const;
    // Shows the page that holds `row`; slides there when on show, else jumps.
    void ShowPage(int row, bool animate);
    void Turn(int pagesBy);

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(glm::vec2 px) override;
    void OnDrag(glm::vec2 px) override;
    void OnEndDrag(glm::vec2 px) override;

  private:
    float PageY(int page) const;
    void FitMask(float viewHeight, int perPage);
    float UnitsPerPixel() const;

    engine::TaskHandle slide_;
    int page_ = 0;
    float dragStartY_ = 0.f;  // content y when the drag began
    glm::vec2 dragFrom_{0.f};
};

}  // namespace game
