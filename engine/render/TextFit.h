// How a text sits in its box, whatever draws it: lines broken at '\n' and, when the text
// wraps, at spaces or between CJK letters; and the one rule every text follows when its words
// do not fit: it wraps where it may, then shrinks, down to kMinShare of its size. A text that would
// still be cut at that size overflows its box (the renderer draws it cut; the overflow check
// fails).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class TextFit {
  public:
    // The smallest share of its size a text shrinks to before it counts as overflowing.
    static constexpr float kMinShare = 0.75f;

    struct Line {
        std::size_t begin, end;  // bytes of the text
        float width;             // in the advances' units
    };
    // The advance of `cp` after `prev` (0 at a line's start), kerning included, in any unit
    // proportional to the font size.
    using Advance = std::function<float(uint32_t prev, uint32_t cp)>;

    // One UTF-8 code point from text[i], moving i past it; malformed bytes read as U+FFFD.
    static uint32_t NextCodepoint(std::string_view text, std::size_t& i);

    // The lines of `text` no wider than `maxWidth` (with `wrap`; '\n' always breaks), broken
    // at the last space or between two CJK letters where BreaksBetween allows. A word wider
    // than the width is cut where it overflows, and `cut` (when given) is set.
    static void BreakLines(std::string_view text, bool wrap, float maxWidth, const Advance& advance,
                           std::vector<Line>& out, bool* cut = nullptr);

    // Whether a line may end between `before` and `after` without a space: CJK scripts write
    // no spaces, but a closing mark (。、！」) never starts a line and an opening one never
    // ends it. Hangul is written with spaces and breaks only there.
    static bool BreaksBetween(uint32_t before, uint32_t after);

    struct Fit {
        float size = 0.f;    // the size to draw at: `fontSize` or smaller
        bool fits = true;    // false: cut or overflowing even at the smallest size
        float width = 0.f;   // of the widest line at `size`, in the box's units
        float height = 0.f;  // of the block at `size`
    };
    // The largest size from `fontSize` down to kMinShare of it at which every line (wrapped
    // at spaces if `wrap`) is inside `box`, its words whole. `advance` is measured at size
    // `unit`; `lineStep` is the distance between baselines at size 1. A zero-width box (a
    // point the text is anchored at) always fits.
    static Fit Size(std::string_view text, float fontSize, bool wrap, glm::vec2 box, float unit,
                    float lineStep, const Advance& advance);
};

}  // namespace engine
