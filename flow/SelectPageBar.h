// The selection screen's page bar: the "page / pages" label and the two arrows, dimmed at
// their ends; and the page the screen opens at, the one of the highest unlocked level.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Component.h"

namespace game {

class PagedScroll;

class SelectPageBar : public engine::Component {
  public:
    engine::Text* label = nullptr;  // set by the scene, as the images
    engine::Image* upFace = nullptr;
    engine::Image* upIcon = nullptr;
    engine::Image* downFace = nullptr;
    engine::Image* downIcon = nullptr;
    glm::vec4 enabledColor{1.f};
    glm::vec4 disabledColor{1.f};  // an arrow with no page past it; set by the scene
    int columns = 1;               // levels per row of the grid

    // Follows `pager`'s page from now on, starting on its first page.
    void Follow(PagedScroll& pager);
    // Shows the page holding the highest unlocked level, without sliding: the way in to
    // the screen opens there.
    void OpenAtHighestUnlocked();

  private:
    void Show(int page, int pages);

    PagedScroll* pager_ = nullptr;
};

}  // namespace game
