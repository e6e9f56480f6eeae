// The banner strip and the interstitial card.
#include "scene/AdsScreen.h"

#include "flow/Message.h"
#include "scene/ScreenTuning.h"

namespace game::screens {

namespace t = tuning;

AdWidgets BuildAds(Node& canvasNode, const Art& art) {
    AdWidgets ads;
    Node& strip =
        Widget(canvasNode, "AdBanner", BottomStrip(0.f));  // sized as the ad it stands for
    // It takes the taps on it, as the banner would, so nothing underneath gets them.
    Picture(strip, nullptr, t::kAdStripColor, true);
    ads.strip = strip.GetComponent<engine::RectTransform>();
    Node& tag =
        Widget(strip, "Tag",
               {{0.f, 0.f}, {0.f, 1.f}, {0.f, 0.5f}, {t::kAdTagX, 0.f}, {t::kAdTagWidth, 0.f}});
    ads.stripTag = &Label(tag, msg::kAdTag.Text(), t::kAdTagFontMax, t::kAdTagColor);
    Node& text = Widget(strip, "Text", Fill(t::kAdTextLeft, t::kAdTagX, 0.f, 0.f));
    ads.stripText = &Label(text, msg::kAdStrip.Text(), t::kAdTextFontMax, t::kAdTextColor);
    ads.stripText->alignment = engine::TextAnchor::MiddleLeft;
    strip.SetActive(false);

    Node& card = Widget(canvasNode, "AdCard", Fill());
    Veil(card, t::kAdDimColor);
    Node& face = Widget(card, "Face", Middle({0.f, 0.f}, t::kAdCardSize));
    Picture(face, nullptr, t::kAdCardColor, true);
    ads.card = &card;
    ads.cardRect = face.GetComponent<engine::RectTransform>();
    Label(Widget(face, "Tag", At({0.5f, 0.5f}, {0.f, t::kAdCardTagY}, t::kAdCardTagBox)),
          msg::kAdTag.Text(), t::kAdCardTagFontSize, t::kAdStripColor);
    engine::Text& note =
        Label(Widget(face, "Text", At({0.5f, 0.5f}, {0.f, t::kAdCardTextY}, t::kAdCardTextBox)),
              msg::kAdCard.Text(), t::kAdCardFontSize, t::kSoftInk);
    note.wrap = true;
    // Every tap goes to the ads service while its card is up: one on the card is a click
    // on the ad, one beside it closes the card. The close mark therefore sits beside the
    // card, just off its top right corner, where a tap closes it.
    ads.close = &RoundFace(
        face, "Close",
        {{1.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f}, t::kAdCloseOffset, glm::vec2(t::kAdCloseSize)},
        art.roundSpent, art.close, false);
    card.SetActive(false);
    return ads;
}

}  // namespace game::screens
