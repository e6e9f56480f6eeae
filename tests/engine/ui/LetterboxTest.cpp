// Where the portrait view sits in windows of every shape, and the bars beside it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "engine/ui/Letterbox.h"

namespace {

using engine::Letterbox;

TEST(Letterbox, OnlyAWindowWiderThanFiftyFiveBySeventyTwoGetsACentredViewWithBarsAtBothSides) {
    struct Case {
        glm::ivec2 window, origin, size;
    };
    const Case cases[] = {
        {{1280, 720}, {365, 0}, {550, 720}},    // landscape desktop
        {{1920, 1080}, {547, 0}, {825, 1080}},  // full HD
        {{1000, 1000}, {118, 0}, {763, 1000}},  // square
        {{800, 1000}, {18, 0}, {763, 1000}},    // 4:5, just past the widest
        {{56, 72}, {0, 0}, {55, 72}},           // a pixel past the widest
        {{55, 72}, {0, 0}, {55, 72}},           // the widest: no bars
        {{768, 1024}, {0, 0}, {768, 1024}},     // an upright 3:4 tablet fills the window
        {{820, 1180}, {0, 0}, {820, 1180}},     // and a taller one
        {{1080, 1920}, {0, 0}, {1080, 1920}},   // 16:9 portrait
        {{1080, 2160}, {0, 0}, {1080, 2160}},   // a tall phone
        {{540, 960}, {0, 0}, {540, 960}},       // the default window
        {{3000, 10}, {1496, 0}, {7, 10}},       // a sliver still has a view
        {{10, 1}, {4, 0}, {1, 1}},              // never an empty one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
        const Letterbox b = Letterbox::Fit(c.window);
        EXPECT_EQ(b.origin, c.origin);
        EXPECT_EQ(b.size, c.size);
        // Centred: the two bars differ by a pixel at most.
        const int right = c.window.x - b.origin.x - b.size.x;
        EXPECT_LE(std::abs(right - b.origin.x), 1);
    }
}

TEST(Letterbox, PointsMapBetweenTheWindowAndTheViewAndBarsAreOutsideIt) {
    const Letterbox b = Letterbox::Fit({1280, 720});
    EXPECT_EQ(b.ToView({365.f, 10.f}), glm::vec2(0.f, 10.f));
    EXPECT_EQ(b.ToFramebuffer(b.ToView({700.f, 300.f})), glm::vec2(700.f, 300.f));
    EXPECT_TRUE(b.Contains(b.ToView({640.f, 360.f})));
    EXPECT_FALSE(b.Contains(b.ToView({100.f, 360.f}))) << "on the left bar";
    EXPECT_FALSE(b.Contains(b.ToView({1200.f, 360.f}))) << "on the right bar";
    EXPECT_FALSE(b.Contains(b.ToView({915.f, 360.f}))) << "just past the view";
}

TEST(Letterbox, TheBarsFillTheWindowEitherSideOfTheViewAndAreEmptyWhenTheViewFillsIt) {
    struct Case {
        glm::ivec2 window;
        engine::Rect left, right;
    };
    const Case cases[] = {
        {{1280, 720}, {0.f, 0.f, 365.f, 720.f}, {915.f, 0.f, 365.f, 720.f}},
        {{1281, 720}, {0.f, 0.f, 365.f, 720.f}, {915.f, 0.f, 366.f, 720.f}},  // odd: one wider
        {{540, 960}, {0.f, 0.f, 0.f, 960.f}, {540.f, 0.f, 0.f, 960.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
        const std::array<engine::Rect, 2> bars = Letterbox::Fit(c.window).Bars();
        for (const auto& [got, want] : {std::pair{bars[0], c.left}, std::pair{bars[1], c.right}}) {
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.width, want.width);
            EXPECT_EQ(got.height, want.height);
        }
    }
}

}  // namespace
