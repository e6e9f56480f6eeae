// LPath: constructors, Trim (as a table), Remove and Print.
#include "board/LPath.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace game {
namespace {

// Checks a path through the points it holds after construction or removal. Each table row goes
// through the constructor that matches its point count, then the points in use are read back and
// compared as text. Trimming is seen only through what a constructor leaves behind. Removal
// changes the path in place, so the steps of its test build on one another and must keep their
// order.
static_assert(std::is_trivially_copyable_v<LPath>, "a path is plain fixed storage");

// A row needs two to four points: the default branch reads p[3], so a shorter list that lands
// there would be read past its end.
LPath Make(const std::vector<Vec2>& p) {
    switch (p.size()) {
        case 2:
            return LPath(p[0], p[1]);
        case 3:
            return LPath(p[0], p[1], p[2]);
        default:
            return LPath(p[0], p[1], p[2], p[3]);
    }
}

// Copies only the first N entries, because slots from N on may still hold points that were
// dropped.
std::vector<Vec2> InUse(const LPath& p) {
    return std::vector<Vec2>(p.PATH.begin(), p.PATH.begin() + p.N);
}

// Joining the points into one string makes a failed comparison print both whole paths, for example
// (4,1)(4,6).
std::string Text(const std::vector<Vec2>& p) {
    std::string s;
    for (const Vec2& v : p) s += v.Print();
    return s;
}

TEST(LPath, ConstructorsTrimAsTheTableSays) {
    struct Case {
        const char* what;
        std::vector<Vec2> given;
        std::vector<Vec2> kept;
    };
    const Case cases[] = {
        {"two points in one row are kept", {{4, 1}, {4, 6}}, {{4, 1}, {4, 6}}},
        {"two points are never trimmed, even when equal", {{2, 2}, {2, 2}}, {{2, 2}, {2, 2}}},
        {"three points in row 4 keep the ends", {{4, 1}, {4, 3}, {4, 6}}, {{4, 1}, {4, 6}}},
        {"three points in one column keep the ends", {{1, 3}, {5, 3}, {8, 3}}, {{1, 3}, {8, 3}}},
        {"an L of three points is kept", {{2, 2}, {2, 6}, {5, 6}}, {{2, 2}, {2, 6}, {5, 6}}},
        {"points 1, 2, 3 in column 5 drop point 2",
         {{0, 2}, {0, 5}, {3, 5}, {6, 5}},
         {{0, 2}, {0, 5}, {6, 5}}},
        {"points 0, 1, 2 in row 1 drop point 1 of a four-point path",
         {{1, 1}, {1, 3}, {1, 5}, {4, 5}},
         {{1, 1}, {1, 5}, {4, 5}}},
        {"four points in one column keep the ends",
         {{1, 4}, {3, 4}, {6, 4}, {8, 4}},
         {{1, 4}, {8, 4}}},
        {"four points in one row keep the ends",
         {{7, 0}, {7, 2}, {7, 9}, {7, 13}},
         {{7, 0}, {7, 13}}},
        {"a U with no straight triple stays at four",
         {{2, 1}, {0, 1}, {0, 4}, {3, 4}},
         {{2, 1}, {0, 1}, {0, 4}, {3, 4}}},
        {"a Z with no straight triple stays at four",
         {{3, 2}, {4, 2}, {4, 4}, {5, 4}},
         {{3, 2}, {4, 2}, {4, 4}, {5, 4}}},
    };
    for (const Case& k : cases) {
        const LPath p = Make(k.given);
        EXPECT_EQ(Text(InUse(p)), Text(k.kept)) << k.what;
        EXPECT_EQ(p.N, static_cast<int>(k.kept.size())) << k.what;
    }
}

TEST(LPath, TwoPointConstructorKeepsThePointsInOrder) {
    const LPath p(Vec2(1, 2), Vec2(1, 7));
    EXPECT_EQ(p.N, 2);
    EXPECT_EQ(p.PATH[0], Vec2(1, 2));
    EXPECT_EQ(p.PATH[1], Vec2(1, 7));
}

// Indices refer to the path as it stands after the previous removal. Nothing is trimmed or checked
// for straightness here: after the first step (2,1) is followed by (0,4), which share neither row
// nor column.
TEST(LPath, RemoveMovesLaterPointsForwardAndShrinksN) {
    LPath p(Vec2(2, 1), Vec2(0, 1), Vec2(0, 4), Vec2(3, 4));
    p.Remove(1);
    EXPECT_EQ(p.N, 3);
    EXPECT_EQ(Text(InUse(p)), "(2,1)(0,4)(3,4)");
    p.Remove(2);
    EXPECT_EQ(p.N, 2);
    EXPECT_EQ(Text(InUse(p)), "(2,1)(0,4)");
    p.Remove(0);
    EXPECT_EQ(p.N, 1);
    EXPECT_EQ(Text(InUse(p)), "(0,4)");
}

// With N at 2, index 2 is the first one past the points in use, so the upper bound is N itself.
// The index -1 covers the lower bound.
TEST(LPath, RemoveOfAPointNotInUseChangesNothing) {
    LPath p(Vec2(1, 2), Vec2(1, 7));
    p.Remove(2);
    p.Remove(-1);
    EXPECT_EQ(p.N, 2);
    EXPECT_EQ(Text(InUse(p)), "(1,2)(1,7)");
}

TEST(LPath, PrintListsThePointsInUseWithoutSeparators) {
    EXPECT_EQ(LPath(Vec2(1, 2), Vec2(1, 7)).Print(), "lpath=(1,2)(1,7)");
    EXPECT_EQ(LPath(Vec2(3, 2), Vec2(4, 2), Vec2(4, 4), Vec2(3, 4)).Print(),
              "lpath=(3,2)(4,2)(4,4)(3,4)");
    // Trimmed points are left-overs and are not printed.
    EXPECT_EQ(LPath(Vec2(4, 1), Vec2(4, 3), Vec2(4, 6)).Print(), "lpath=(4,1)(4,6)");
}

}  // namespace
}  // namespace game
