// The banner strip and interstitial card placed where the ads service says they show.
#include "flow/AdPlaceholders.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/services/AdsSdk.h"
#include "engine/services/App.h"

namespace game {
namespace {

// A screen rectangle (pixels, origin top left) as the anchored placement of a widget
// anchored to the middle of the canvas.
void PlaceOnScreen(engine::RectTransform& r, const engine::Rect& px, float scale) {
    const glm::vec2 screen(engine::App::screenSize());
    const glm::vec2 centre(px.x + px.width * 0.5f, px.y + px.height * 0.5f);
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {(centre.x - screen.x * 0.5f) / scale,
                          (screen.y * 0.5f - centre.y) / scale};
    r.sizeDelta = {px.width / scale, px.height / scale};
}

}  // namespace

void AdPlaceholders::Awake() {
    if (strip && stripTag && stripText && card && cardRect && canvas) StartTask(Follow());
}

engine::Task AdPlaceholders::Follow() {
    for (;;) {
        const float scale = canvas->ScaleFactor();
        const engine::AdsSdk::Placeholder banner = engine::AdsSdk::BannerPlaceholder();
        engine::Node& stripNode = *strip->node();
        if (banner.visible != stripNode.activeSelf()) stripNode.SetActive(banner.visible);
        if (banner.visible && scale > 0.f) {
            PlaceOnScreen(*strip, banner.rect, scale);
            const float h = strip->sizeDelta.y;
            stripTag->fontSize = std::min(h * tagFontShare, tagFontMax);
            stripText->fontSize = std::min(h * textFontShare, textFontMax);
        }
        const engine::AdsSdk::Placeholder shown = engine::AdsSdk::InterstitialPlaceholder();
        if (shown.visible != card->activeSelf()) card->SetActive(shown.visible);
        if (shown.visible && scale > 0.f) PlaceOnScreen(*cardRect, shown.rect, scale);
        co_await engine::NextFrame();
    }
}

}  // namespace game
