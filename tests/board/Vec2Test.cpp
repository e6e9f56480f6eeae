// Vec2: constructors, value equality, FastDistance and its class-wide results, Print.
#include "board/Vec2.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

namespace game {
namespace {

TEST(Vec2, DefaultIsTheFirstCellOfTheGrid) {
    const Vec2 v;
    EXPECT_EQ(v.R, 0);
    EXPECT_EQ(v.C, 0);
}

TEST(Vec2, RowColumnConstructorSetsRowAndColumn) {
    const Vec2 v(3, 12);
    EXPECT_EQ(v.R, 3);
    EXPECT_EQ(v.C, 12);
}

// Truncation differs from rounding down only for negative fractions: y = -1.7 has to give row -1,
// where rounding down would give -2, and -0.99 has to give 0. The unequal x and y also expose a
// swapped row and column.
TEST(Vec2, FromAVectorTakesTheRowFromYAndTruncatesTowardZero) {
    struct Case {
        float x, y;
        int R, C;
    };
    const Case cases[] = {
        {2.9f, -1.7f, -1, 2}, {0.0f, 0.0f, 0, 0},          {-0.99f, 0.99f, 0, 0},
        {5.5f, 3.2f, 3, 5},   {-3.999f, -12.01f, -12, -3},
    };
    for (const Case& k : cases) {
        const Vec2 v(glm::vec2(k.x, k.y));
        EXPECT_EQ(v.R, k.R) << "from (" << k.x << ", " << k.y << ")";
        EXPECT_EQ(v.C, k.C) << "from (" << k.x << ", " << k.y << ")";
    }
}

// The source changes after the copy, so b still reading 4 shows that the two share no storage.
TEST(Vec2, CopyIsAnIndependentCellWithTheSameValues) {
    Vec2 a(4, 7);
    const Vec2 b(a);
    a.R = 9;
    EXPECT_EQ(b.R, 4);
    EXPECT_EQ(b.C, 7);
}

TEST(Vec2, CellsAreEqualByValue) {
    EXPECT_EQ(Vec2(2, 5), Vec2(2, 5));
    EXPECT_FALSE(Vec2(2, 5) == Vec2(5, 2));
    EXPECT_FALSE(Vec2(2, 5) == Vec2(2, 6));
}

// Each call overwrites the class-wide r and c, so they are read before the next call. From (6,1)
// to (4,9) the differences are 2 and 8: the result is 8, and both are stored without sign.
TEST(Vec2, FastDistanceIsTheLargerDifferenceAndStoresBoth) {
    EXPECT_EQ(Vec2::FastDistance(Vec2(1, 5), Vec2(4, 3)), 3);
    EXPECT_EQ(Vec2::r, 3);
    EXPECT_EQ(Vec2::c, 2);

    EXPECT_EQ(Vec2::FastDistance(Vec2(6, 1), Vec2(4, 9)), 8);
    EXPECT_EQ(Vec2::r, 2);
    EXPECT_EQ(Vec2::c, 8);

    EXPECT_EQ(Vec2::FastDistance(Vec2(3, 3), Vec2(3, 3)), 0);
    EXPECT_EQ(Vec2::r, 0);
    EXPECT_EQ(Vec2::c, 0);
}

TEST(Vec2, PrintIsRowCommaColumnInParenthesesWithoutSpaces) {
    EXPECT_EQ(Vec2(3, 12).Print(), "(3,12)");
    EXPECT_EQ(Vec2().Print(), "(0,0)");
    EXPECT_EQ(Vec2(-1, 2).Print(), "(-1,2)");
}

}  // namespace
}  // namespace game
