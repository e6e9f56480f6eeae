// The level cells, the grid, the header and the footer of the level selection.
#include "scene/LevelSelectScreen.h"

#include <string>

#include "engine/scene/Template.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "flow/AddSelectItem.h"
#include "flow/ItemUnit.h"
#include "flow/ListenBackButton.h"
#include "flow/Message.h"
#include "flow/SelectLevelClickButton.h"
#include "flow/SelectLevelScript.h"
#include "flow/SelectPageBar.h"
#include "flow/StarLevelControl.h"
#include "scene/ScreenTuning.h"
#include "widgets/EventBindings.h"
#include "widgets/PagedScroll.h"

namespace game::screens {

namespace t = tuning;

namespace {

// The level cell: a layout cell whose first child holds the ItemUnit, its lock and its
// open face with the number and three star slots.
engine::Template CellTemplate(const Art& art) {
    // The pictures are copied in: the cells are built at start-up, after the builder returned.
    return {[art](Node& parent) -> Node& {
        Node& cell = parent.AddChild("Cell");
        cell.AddComponent<engine::RectTransform>();  // placed by the grid
        Node& unitNode = Widget(cell, "Unit", Fill());
        ItemUnit& unit = unitNode.AddComponent<ItemUnit>();
        unit.scaleZoom = glm::vec3(t::kCellZoom);

        // Two hundred of these stand in the scene, so parts that fill their parent do
        // without a rectangle of their own (they share the parent's).
        // A locked cell's face catches the tap so it goes no further than the grid.
        Node& locked = unitNode.AddChild("Locked");
        Picture(locked, art.cellLocked, t::kWhite, true);
        const float lockSide = t::kCellSize.y * t::kCellLockShare;
        Picture(Widget(locked, "Lock",
                       Middle({0.f, t::kCellSize.y * t::kFaceLift}, glm::vec2(lockSide))),
                art.lock, t::kLockColor, false);
        unit.lockObj = &locked;

        Node& open = unitNode.AddChild("Open");
        Picture(open, art.cellOpen, t::kWhite, true);
        // Raised a little, to leave room for the stars under it.
        Node& number =
            Widget(open, "Number", Fill(0.f, 0.f, -t::kCellNumberLift, t::kCellNumberLift));
        unit.numberText = &Label(number, "1", t::kCellFontSize, t::kInk);
        unit.openObj = &open;

        StarLevelControl** slots[] = {&unit.star1, &unit.star2, &unit.star3};
        for (int k = 0; k < 3; ++k) {
            const bool middle = k == 1;
            const float side = middle ? t::kCellStarMiddle : t::kCellStarSize;
            const float x = (static_cast<float>(k) - 1.f) * t::kCellStarStep;
            Node& slotNode =
                Widget(unitNode, "Slot" + std::to_string(k + 1),
                       Bottom({x, t::kCellStarY + (middle ? t::kCellStarMiddleLift : 0.f)},
                              glm::vec2(side)));
            Picture(slotNode, art.starEmpty, t::kWhite, false);
            StarLevelControl& slot = slotNode.AddComponent<StarLevelControl>();
            Node& star = slotNode.AddChild("Star");
            Picture(star, art.starGold, t::kWhite, false);
            slot.starObj = &star;
            *slots[k] = &slot;
        }
        return cell;
    }};
}

}  // namespace

SelectScreen BuildSelect(Node& canvasNode, const Art& art, engine::Canvas& widgetCanvas,
                         ListenBackButton& backKey) {
    Node& panel = Widget(canvasNode, "SelectPanel", Fill());
    SelectLevelScript& select = panel.AddComponent<SelectLevelScript>();
    select.scaler = &widgetCanvas;

    // The view between the header and the footer. Its mask cuts the rows to the page's
    // whole rows, in drawing and in taps (the pager fits it). The view itself catches the
    // taps between and on locked cells, so a drag can start there.
    Node& viewport =
        Widget(panel, "Viewport", Fill(0.f, 0.f, t::kSelectHeaderHeight, t::kSelectFooterHeight));
    Picture(viewport, nullptr, glm::vec4(0.f), true);
    const glm::vec2 gridSize = [] {
        engine::GridLayoutGroup probe;
        probe.cellSize = t::kCellSize;
        probe.spacing = t::kCellSpacing;
        probe.constraintCount = t::kSelectColumns;
        probe.padding.top = t::kGridPadTop;
        probe.padding.bottom = t::kGridPadTop;
        return probe.PreferredSize(t::kSelectRows * t::kSelectColumns);
    }();
    // The preload parks the content 3000 units down; the grid sits that far up inside it,
    // so the first row then starts at the top of the view.
    Node& content = Widget(
        viewport, "Content",
        {{0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, SelectLevelScript::kStartPosition, gridSize});
    Node& grid = Widget(
        content, "Grid",
        {{0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, -SelectLevelScript::kStartPosition, gridSize});
    engine::GridLayoutGroup& layout = grid.AddComponent<engine::GridLayoutGroup>();
    layout.cellSize = t::kCellSize;
    layout.spacing = t::kCellSpacing;
    layout.constraintCount = t::kSelectColumns;
    layout.padding.top = t::kGridPadTop;
    layout.padding.bottom = t::kGridPadTop;
    AddSelectItem& builder = grid.AddComponent<AddSelectItem>();
    builder.item = CellTemplate(art);
    builder.row = t::kSelectRows;
    builder.col = t::kSelectColumns;
    select.rec = content.GetComponent<engine::RectTransform>();
    select.addScript = &builder;

    Node& header = Widget(panel, "Header", TopStrip(t::kSelectHeaderHeight));
    Picture(header, art.plank, t::kWhite, true);
    Outline(Label(Widget(header, "Title", Middle({t::kSelectTitleX, 0.f}, t::kSelectTitleBox)),
                  msg::kSelectTitle.Text(), t::kSelectTitleFontSize, t::kWhite));
    RoundButton(header, "BackButton",
                At({0.f, 0.5f}, {t::kSelectBackX, 0.f}, glm::vec2(t::kSelectBackSize)),
                art.roundBlue, art.back, [&backKey] { backKey.BackHome(); });

    Node& footer = Widget(panel, "Footer", BottomStrip(t::kSelectFooterHeight));
    Picture(footer, art.plank, t::kWhite, true);
    engine::Text& pageLabel =
        Label(Widget(footer, "Page", Bottom({0.f, t::kSelectArrowY}, t::kPageBox)),
              engine::Catalogue::Format(msg::kSelectPage.Text(), {{"page", "1"}, {"pages", "1"}}),
              t::kPageFontSize, t::kWhite);
    Outline(pageLabel);
    PagedScroll& pager = viewport.AddComponent<PagedScroll>();
    pager.content = select.rec;
    pager.mask = &viewport.AddComponent<engine::RectMask>();
    pager.origin = SelectLevelScript::kStartPosition;
    pager.rowPitch = t::kCellSize.y + t::kCellSpacing.y;
    pager.rowGap = t::kCellSpacing.y;
    pager.rows = t::kSelectRows;
    pager.padTop = t::kGridPadTop;
    pager.turnTime = t::kPageScrollTime;
    // The arrows zoom like the level cells; a quick second tap turns one more page.
    const auto arrow = [&](const char* name, float x, const Texture* icon, int pagesBy) -> Node& {
        Node& n =
            RoundFace(footer, name, Bottom({x, t::kSelectArrowY}, glm::vec2(t::kSelectArrowSize)),
                      art.roundOrange, icon, true);
        n.AddComponent<SelectLevelClickButton>();
        n.AddComponent<EventBindings>().onClick.push_back(
            [&pager, pagesBy] { pager.Turn(pagesBy); });
        return n;
    };
    Node& up = arrow("PageUpButton", -t::kSelectArrowX, art.up, -1);
    Node& down = arrow("PageDownButton", t::kSelectArrowX, art.down, 1);
    SelectPageBar& bar = footer.AddComponent<SelectPageBar>();
    bar.label = &pageLabel;
    bar.upFace = up.GetComponent<engine::Image>();
    bar.upIcon = up.FindChild("Icon")->GetComponent<engine::Image>();
    bar.downFace = down.GetComponent<engine::Image>();
    bar.downIcon = down.FindChild("Icon")->GetComponent<engine::Image>();
    bar.enabledColor = t::kWhite;
    bar.disabledColor = t::kDisabledArrow;
    bar.columns = t::kSelectColumns;
    bar.Follow(pager);
    return {&select, &bar};
}

}  // namespace game::screens
