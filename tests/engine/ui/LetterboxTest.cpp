// Where the portrait view sits in windows of every shape.
#include <gtest/gtest.h>

#include "engine/ui/Letterbox.h"

namespace {

using engine::Letterbox;

TEST(Letterbox, AWideWindowGetsACentredNineBySixteenViewWithBarsAtBothSides) {
    struct Case {
        glm::ivec2 window, origin, size;
    };
    const Case cases[] = {
        {{1280, 720}, {437, 0}, {405, 720}},    // landscape desktop
        {{1920, 1080}, {656, 0}, {607, 1080}},  // full HD
        {{1000, 1000}, {219, 0}, {562, 1000}},  // square
        {{1080, 1920}, {0, 0}, {1080, 1920}},   // exactly 16:9 portrait: no bars
        {{1080, 2160}, {0, 0}, {1080, 2160}},   // a tall phone fills the window
        {{540, 960}, {0, 0}, {540, 960}},       // the default window
        {{3000, 10}, {1497, 0}, {5, 10}},       // a sliver still has a view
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
    EXPECT_EQ(b.ToView({437.f, 10.f}), glm::vec2(0.f, 10.f));
    EXPECT_EQ(b.ToFramebuffer(b.ToView({700.f, 300.f})), glm::vec2(700.f, 300.f));
    EXPECT_TRUE(b.Contains(b.ToView({640.f, 360.f})));
    EXPECT_FALSE(b.Contains(b.ToView({100.f, 360.f}))) << "on the left bar";
    EXPECT_FALSE(b.Contains(b.ToView({1200.f, 360.f}))) << "on the right bar";
    EXPECT_FALSE(b.Contains(b.ToView({842.f, 360.f}))) << "just past the view";
}

}  // namespace
