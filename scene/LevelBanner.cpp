// The level banner.
#include "scene/LevelBanner.h"

#include "flow/LevelShowScript.h"
#include "flow/Message.h"
#include "scene/ScreenTuning.h"

namespace game::screens {

namespace t = tuning;

// Builds the ribbon with a fixed caption and a number label, gives the LevelShowScript its fold
// time and that label, and returns the script with its node inactive.
LevelShowScript& BuildLevelBanner(Node& canvasNode, const Art& art) {
    Node& n = Widget(canvasNode, "LevelBanner", Middle({0.f, 0.f}, t::kLevelBannerSize));
    Picture(n, art.ribbon, t::kBannerRibbon, false);
    LevelShowScript& banner = n.AddComponent<LevelShowScript>();
    banner.duration = t::kLevelBannerTime;
    Outline(Label(
        Widget(n, "Caption", Middle({0.f, t::kLevelBannerCaptionY}, t::kLevelBannerCaptionBox)),
        msg::kBannerLevel.Text(), t::kLevelBannerCaptionFontSize, t::kWhite));
    Node& number =
        Widget(n, "Number", Middle({0.f, t::kLevelBannerNumberY}, t::kLevelBannerNumberBox));
    // The script points at the label on the banner's own child node; "1" is just the text it is
    // built with.
    banner.lvText = &Label(number, "1", t::kLevelBannerFontSize, t::kWhite);
    Outline(*banner.lvText, t::kTitleOutline);
    n.SetActive(false);  // nothing starts it; it stays folded away
    return banner;
}

}  // namespace game::screens
