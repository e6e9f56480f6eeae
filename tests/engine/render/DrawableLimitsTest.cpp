// The largest drawable: a window grown past the limits is cut back, density kept.
#include "engine/render/DrawableLimits.h"

#include <gtest/gtest.h>

namespace {

using engine::DrawableLimits;

// Each case gives a window size and its framebuffer size, and states the window to keep and the
// framebuffer to draw under a window limit and a driver limit. The two results are computed by
// separate calls, and a limit of 0 cuts nothing.
struct Fit {
    const char* what;
    DrawableLimits limits;
    glm::ivec2 window, framebuffer;
    glm::ivec2 keptWindow, drawnFramebuffer;
};

TEST(DrawableLimits, AWindowGrownPastEitherLimitIsCutBackToIt) {
    const Fit cases[] = {
        {"within both", {8192, 16384}, {540, 960}, {540, 960}, {540, 960}, {540, 960}},
        {"exactly at the window limit",
         {8192, 16384},
         {8192, 8192},
         {8192, 8192},
         {8192, 8192},
         {8192, 8192}},
        {"a resize to 16384 x 16384",
         {8192, 16384},
         {16384, 16384},
         {16384, 16384},
         {8192, 8192},
         {16384, 16384}},
        {"one side too long", {8192, 16384}, {600, 20000}, {600, 20000}, {600, 8192}, {600, 16384}},
        {"past the driver's limit first",
         {8192, 4096},
         {6000, 3000},
         {6000, 3000},
         {4096, 3000},
         {4096, 3000}},
        {"a high-density screen keeps its density",
         {8192, 8192},
         {5000, 3000},
         {10000, 6000},
         {4096, 3000},
         {8192, 6000}},
        {"no limits known", {0, 0}, {30000, 30000}, {30000, 30000}, {30000, 30000}, {30000, 30000}},
    };
    for (const Fit& c : cases) {
        SCOPED_TRACE(c.what);
        // The window must satisfy both limits: 5000 units over 10000 pixels is a density of 2, so
        // a driver limit of 8192 pixels allows 8192 / 2 = 4096 units.
        EXPECT_EQ(c.limits.WindowFor(c.window, c.framebuffer), c.keptWindow);
        EXPECT_EQ(c.limits.FramebufferFor(c.framebuffer), c.drawnFramebuffer);
    }
}

}  // namespace
