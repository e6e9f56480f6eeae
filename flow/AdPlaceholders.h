// The ad placeholders on screen, beside the ads wrapper: the ads service only describes
// what it shows, so these widgets (the banner strip and the interstitial card) follow it
// every frame.
#pragma once

#include "engine/render/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

class AdPlaceholders : public engine::Component {
  public:
    // Set by the scene.
    engine::RectTransform* strip = nullptr;
    engine::Text* stripTag = nullptr;
    engine::Text* stripText = nullptr;
    engine::Node* card = nullptr;
    engine::RectTransform* cardRect = nullptr;
    const engine::Canvas* canvas = nullptr;
    // The strip's two labels grow with its height (a share of it) up to a largest size
    // (canvas units); set by the scene.
    float tagFontShare = 0.f;
    float tagFontMax = 0.f;
    float textFontShare = 0.f;
    float textFontMax = 0.f;

  protected:
    // Follows from the first frame on; its node should never be hidden.
    void Awake() override;

  private:
    engine::Task Follow();
};

}  // namespace game
