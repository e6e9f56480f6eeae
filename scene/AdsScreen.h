// The builder of the ad placeholders: the banner strip and the interstitial card with its
// close mark, both hidden until the ads service shows an ad.
#pragma once

#include "engine/render/Text.h"
#include "engine/ui/RectTransform.h"
#include "scene/ScreenWidgets.h"

namespace game::screens {

// What the ads wrapper's placeholders move and resize.
struct AdWidgets {
    engine::RectTransform* strip = nullptr;
    engine::Text* stripTag = nullptr;
    engine::Text* stripText = nullptr;
    Node* card = nullptr;
    engine::RectTransform* cardRect = nullptr;
    Node* close = nullptr;  // the card's close mark, where a tap closes it
};

AdWidgets BuildAds(Node& canvasNode, const Art& art);

}  // namespace game::screens
