// critter_render_test: the render checks (Google Test), or with
//   --bench WxH [frames] [samples] [screenshot.png]
// the frame times of a full board (96 tiles, background, line, label, widgets) on this
// machine's GL; samples -1 (the default) lets the window choose its multisampling.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/ImageWrite.h"
#include "engine/scene/Scene.h"
#include "engine/services/App.h"
#include "tests/render/RenderTestScene.h"
#include "tests/render/RenderWindow.h"

namespace {

// Times a full board on the real renderer: it opens the window, builds the scene, renders frames +
// 5 times and prints statistics of the last ones. Returns 1 when no window opens. Expects frames
// to be at least 1, as main guarantees, because the median and maximum read from a list that must
// not be empty.
int Bench(glm::ivec2 size, int frames, int samples, const char* screenshot) {
    rendertest::RenderWindow* win = rendertest::RenderWindow::Open(size, samples);
    if (!win) return 1;
    const glm::ivec2 fb = win->window->framebufferSize();
    engine::App::SetScreen(fb);
    engine::Scene scene;
    rendertest::Options options;
    options.cols = 8;
    options.rows = 12;
    options.pictures = 6;
    options.background = true;
    options.orthographicSize = 8.9f;
    rendertest::RenderTestScene content(scene, options);
    scene.Awaken();

    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    // The first frames upload meshes, textures and the font; they are timed apart.
    for (int i = 0; i < frames + 5; ++i) {
        const Clock::time_point t0 = Clock::now();
        win->renderer->Render(scene, fb);
        // Blocks until GL has finished the submitted work, so the time covers the drawing itself
        // and not just the queueing of commands.
        glFinish();
        const double t = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (i == 0) std::printf("first frame (uploads, font bake): %.1f ms\n", t);
        // Dropping five warm-up frames leaves exactly the requested number of samples.
        if (i >= 5) ms.push_back(t);
        // The time is already taken, so reading the pixels back costs no sample. It must precede
        // the swap, after which the back buffer's contents are undefined.
        if (i == frames + 4 && screenshot) {
            std::vector<uint8_t> rgb;
            int w = 0, h = 0;
            if (win->renderer->ReadPixels(rgb, w, h))
                engine::WritePng(screenshot, w, h, 3, rgb.data());
        }
        win->window->SwapBuffers();
    }
    // Sorted, the median and maximum are found by index: of 120 samples, ms[60] is the upper of
    // the middle two.
    std::sort(ms.begin(), ms.end());
    double sum = 0.0;
    for (double t : ms) sum += t;
    const engine::GlRenderer::FrameStats& s = win->renderer->stats();
    GLint granted = 0;
    glGetIntegerv(GL_SAMPLES, &granted);
    std::printf(
        "%dx%d, %d samples: %zu frames, render + glFinish mean %.2f ms, median %.2f ms, max %.2f "
        "ms; "
        "%d draw calls (%d mesh), %d mesh instances, %d line segments, %d sprite quads\n",
        fb.x, fb.y, granted, ms.size(), sum / static_cast<double>(ms.size()), ms[ms.size() / 2],
        ms.back(), s.drawCalls, s.meshDrawCalls, s.meshInstances, s.lineSegments, s.spriteQuads);
    rendertest::RenderWindow::Close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--bench") == 0) {
        int w = 0, h = 0;
        // Both numbers must parse: "540x960" gives 540 and 960, while "540" fills only one and
        // exits with status 2.
        if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "usage: %s --bench WxH [frames] [samples] [screenshot.png]\n",
                         argv[0]);
            return 2;
        }
        // Text that is not a number reads as 0 and is raised to one frame.
        const int frames = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 120;
        const int samples = argc >= 5 ? std::atoi(argv[4]) : -1;
        return Bench({w, h}, frames, samples, argc >= 6 ? argv[5] : nullptr);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
