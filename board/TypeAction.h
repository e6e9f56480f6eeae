// The board rules object of the scene: the pair test of a second tap, then the board
// type's slide of the removed tiles' rows or columns.
#pragma once

#include <array>

#include "board/GamePlaying.h"
#include "board/Vec2.h"

namespace game {

class TypeAction : public GamePlaying {
  public:
    // Board type 1 ... 7 tests the pair pos1/pos2 and, when it is accepted, starts the
    // removal and slides; any other type does nothing at all, not even a rejection.
    void CallAction(int type, Vec2 newVec2);

    // Which cells of a line one scan takes, in ascending order.
    enum class Span { All, FirstHalf, SecondHalf };
    struct Pass {
        bool occupied;  // takes the cells whose map entry equals this
        Span span;
    };
    // A board type's slide: the line it moves and the scans that order the line's tiles.
    struct Slide {
        bool alongRow;  // the removed tile's row (true) or column (false)
        int passCount;
        std::array<Pass, 3> passes;
    };
    // The slide of board types 2 ... 7, by type; type 1 has none.
    static const Slide& SlideOf(int type);

  private:
    void CheckType1(Vec2 pos);
    void CheckType2(Vec2 pos);
    void CheckType3(Vec2 pos);
    void CheckType4(Vec2 pos);
    void CheckType5(Vec2 pos);
    void CheckType6(Vec2 pos);
    void CheckType7(Vec2 pos);

    // The common part of every type: false when the pair was rejected.
    bool TestAndRemove();
    // Slides the line of pos1, then the line of pos2 unless it is the same one.
    void SlideLines(const Slide& slide);
    // Reorders one line (the row or column numbered `line`) by the slide's scans.
    void SlideLine(const Slide& slide, int line);
};

}  // namespace game
