// The page label, the arrows' dimming and the opening page of the level selection.
#include "flow/SelectPageBar.h"

#include <string>

#include "flow/Message.h"
#include "flow/Settings.h"
#include "widgets/PagedScroll.h"

namespace game {

void SelectPageBar::Follow(PagedScroll& pager) {
    pager_ = &pager;
    // Hooked up before the first ShowPage, so a change reported by that call already reaches the
    // label and arrows. The handler holds this bar's address, so the bar must outlive its use.
    pager.onPageChanged = [this](int page, int pages) { Show(page, pages); };
    pager.ShowPage(0, false);
}

void SelectPageBar::OpenAtHighestUnlocked() {
    if (!pager_ || columns < 1) return;
    // Each page step is one row of levels. With 5 columns, level 12 gives (12 - 1) / 5 = 2, the
    // third row; the guard above keeps the divisor from being zero.
    pager_->ShowPage((Settings::PlayableLevel(Settings::GetMaxLevel()) - 1) / columns, false);
}

void SelectPageBar::Show(int page, int pages) {
    if (label)
        label->text = engine::Catalogue::Format(
            msg::kSelectPage.Text(),
            {{"page", std::to_string(page + 1)}, {"pages", std::to_string(pages)}});
    const auto dim = [this](engine::Image* face, engine::Image* icon, bool disabled) {
        const glm::vec4 c = disabled ? disabledColor : enabledColor;
        if (face) face->color = c;
        if (icon) icon->color = c;
    };
    // Pages count from 0 here, though the label adds 1. With a single page both arrows are dimmed.
    dim(upFace, upIcon, page == 0);
    dim(downFace, downIcon, page == pages - 1);
}

}  // namespace game
