// Where the game's portrait view sits in a window of any shape: at most 55:72 wide (width to
// height, a little wider than 3:4), as tall as the window and centred across it. Up to that
// shape the game fits itself to the screen, tall phones and upright tablets alike; on a
// wider one the ad strip, 15 % of the width tall, would reach the level selection's page
// arrows, so a wider window gets bars at both sides, drawn in the game's background tone.
// The browser page lays its canvas out by the same rule, so there the view is always the
// whole canvas. The veil behind cards alone reaches over the bars (WindowVeil.h).
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/services/App.h"

namespace engine {

struct Letterbox {
    // The widest view, as width to height.
    static constexpr int kWidestWidth = 55;
    static constexpr int kWidestHeight = 72;
    // The smallest window every screen still works in, its view as large: narrower, the ad
    // strip (50 pixels tall below 360 wide, as a phone's banner is) covers the level
    // selection's page arrows; 472 is the height whose widest view is 360 wide.
    static constexpr int kSmallestWidth = 360;
    static constexpr int kSmallestHeight = 472;

    glm::ivec2 origin{0};  // the view's top left corner in framebuffer pixels
    glm::ivec2 size{0};    // the view in framebuffer pixels: what the game lays out for
    glm::ivec2 window{0};  // the whole framebuffer

    static Letterbox Fit(glm::ivec2 framebuffer) {
        Letterbox b;
        const int widest = framebuffer.y * kWidestWidth / kWidestHeight;
        b.size = {framebuffer.x > widest ? widest : framebuffer.x, framebuffer.y};
        if (b.size.x < 1) b.size.x = 1;
        b.origin = {(framebuffer.x - b.size.x) / 2, 0};
        b.window = framebuffer;
        return b;
    }
    // The bars left and right of the view in framebuffer pixels, origin top left; zero wide
    // when the view fills the window.
    std::array<Rect, 2> Bars() const {
        const auto f = [](int v) { return static_cast<float>(v); };
        const int right = origin.x + size.x;
        return {Rect{0.f, 0.f, f(origin.x), f(window.y)},
                Rect{f(right), 0.f, f(window.x - right), f(window.y)}};
    }
    // A point in framebuffer pixels to view pixels (outside the view when on a bar).
    glm::vec2 ToView(glm::vec2 framebufferPx) const { return framebufferPx - glm::vec2(origin); }
    glm::vec2 ToFramebuffer(glm::vec2 viewPx) const { return viewPx + glm::vec2(origin); }
    bool Contains(glm::vec2 viewPx) const {
        return viewPx.x >= 0.f && viewPx.y >= 0.f && viewPx.x < static_cast<float>(size.x) &&
               viewPx.y < static_cast<float>(size.y);
    }
};

}  // namespace engine
