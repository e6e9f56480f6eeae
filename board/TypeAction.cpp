// The seven board types: one pair test for all, then the slide of each removed tile's
// line, told as data (which line, which scans in which order) to one slide routine.
#include "board/TypeAction.h"

#include "engine/scene/Node.h"
#include "presentation/Boxlet.h"

namespace game {
namespace {

using Span = TypeAction::Span;
using Slide = TypeAction::Slide;

constexpr bool kRow = true;
constexpr bool kColumn = false;
constexpr bool kOccupied = true;
constexpr bool kEmpty = false;

// By type, 2 ... 7 (index 0 and 1 unused). Scanning the tiles first and the gaps after
// gathers the tiles at the low end; the reverse gathers them at the high end; tiles of
// the first half, then the gaps, then tiles of the second half open the gaps in the middle.
constexpr Slide kSlides[8] = {
    {},
    {},
    {kRow, 2, {{{kOccupied, Span::All}, {kEmpty, Span::All}, {}}}},
    {kRow, 2, {{{kEmpty, Span::All}, {kOccupied, Span::All}, {}}}},
    {kColumn, 2, {{{kOccupied, Span::All}, {kEmpty, Span::All}, {}}}},
    {kColumn, 2, {{{kEmpty, Span::All}, {kOccupied, Span::All}, {}}}},
    {kColumn,
     3,
     {{{kOccupied, Span::FirstHalf}, {kEmpty, Span::All}, {kOccupied, Span::SecondHalf}}}},
    {kRow, 3, {{{kOccupied, Span::FirstHalf}, {kEmpty, Span::All}, {kOccupied, Span::SecondHalf}}}},
};

}  // namespace

const Slide& TypeAction::SlideOf(int type) {
    return kSlides[type >= 2 && type <= 7 ? type : 0];
}

void TypeAction::CallAction(int type, Vec2 newVec2) {
    switch (type) {
        case 1:
            CheckType1(newVec2);
            break;
        case 2:
            CheckType2(newVec2);
            break;
        case 3:
            CheckType3(newVec2);
            break;
        case 4:
            CheckType4(newVec2);
            break;
        case 5:
            CheckType5(newVec2);
            break;
        case 6:
            CheckType6(newVec2);
            break;
        case 7:
            CheckType7(newVec2);
            break;
        default:
            break;
    }
}

// Every type works from pos1 and pos2; the cell argument is the same as pos2.
void TypeAction::CheckType1(Vec2) {
    TestAndRemove();
}
void TypeAction::CheckType2(Vec2) {
    if (TestAndRemove()) SlideLines(SlideOf(2));
}
void TypeAction::CheckType3(Vec2) {
    if (TestAndRemove()) SlideLines(SlideOf(3));
}
void TypeAction::CheckType4(Vec2) {
    if (TestAndRemove()) SlideLines(SlideOf(4));
}
void TypeAction::CheckType5(Vec2) {
    if (TestAndRemove()) SlideLines(SlideOf(5));
}
void TypeAction::CheckType6(Vec2) {
    if (TestAndRemove()) SlideLines(SlideOf(6));
}
void TypeAction::CheckType7(Vec2) {
    if (TestAndRemove()) SlideLines(SlideOf(7));
}

bool TypeAction::TestAndRemove() {
    if (!pos1 || !pos2) return false;
    if (!CheckpairOnly(*pos1, *pos2) || !CheckSame()) {
        CheckFail();
        return false;
    }
    // Its first step runs now, before the slide: both cells are already empty and both
    // tiles die, so the slide treats them as gaps.
    StartTask(EffectBoom());
    return true;
}

void TypeAction::SlideLines(const Slide& slide) {
    const int line1 = slide.alongRow ? pos1->R : pos1->C;
    const int line2 = slide.alongRow ? pos2->R : pos2->C;
    SlideLine(slide, line1);
    if (line2 != line1) SlideLine(slide, line2);
}

void TypeAction::SlideLine(const Slide& slide, int line) {
    const int m = slide.alongRow ? col - 2 : row - 2;  // inner cells of the line
    const int half = slide.alongRow ? centerCol : centerRow;
    auto cellOf = [&](int k) { return slide.alongRow ? Vec2(line, k) : Vec2(k, line); };

    // Every scan reads map before anything is written, so each cell is taken once.
    slideList.clear();
    for (int p = 0; p < slide.passCount; ++p) {
        const Pass& pass = slide.passes[static_cast<std::size_t>(p)];
        const int from = pass.span == Span::SecondHalf ? half + 1 : 1;
        const int to = pass.span == Span::FirstHalf ? half : m;
        for (int k = from; k <= to; ++k) {
            const Vec2 cell = cellOf(k);
            if (static_cast<bool>(map[cell]) == pass.occupied) {
                slideList.emplace_back(NodeAt(cell), TileAt(cell));
            }
        }
    }

    for (int k = 1; k <= m && k <= static_cast<int>(slideList.size()); ++k) {
        const Vec2 cell = cellOf(k);
        auto [node, tile] = slideList[static_cast<std::size_t>(k - 1)];
        (*listBoxlet)[cell] = node;
        (*listScipt)[cell] = tile;
        // A removed tile only fills the gap: it keeps its old cell values and stays where
        // it is, hidden or about to be.
        if (!tile || tile->isDie()) {
            map[cell] = false;
            continue;
        }
        map[cell] = true;
        const Vec2 old = tile->GetValue();
        tile->row = cell.R;
        tile->col = cell.C;
        // Also for a tile that stays (distance 0): its glide settles it on its cell.
        tile->MovingToPos(POS[cell], GetDistance(old, tile->GetValue()));
    }
}

}  // namespace game
