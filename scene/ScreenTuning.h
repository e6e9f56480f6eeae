// Layout and look of the screens: sizes and places in canvas units (1080 x 1920 reference,
// y up, offsets from each widget's anchor), colours, and the screens' timing, chosen by
// looking at them on phones and a tablet.
#pragma once

#include <glm/glm.hpp>

namespace game::tuning {

// The canvas's reference height (it matches the width of 1080 on phones).
inline constexpr float kReferenceHeight = 1920.f;

// --- palette
inline constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr glm::vec4 kInk{0.36f, 0.22f, 0.13f, 1.f};      // brown text on cream
inline constexpr glm::vec4 kOutline{0.42f, 0.23f, 0.11f, 1.f};  // title and label outlines
inline constexpr glm::vec4 kSoftInk{0.55f, 0.38f, 0.25f, 1.f};  // quieter captions
inline constexpr glm::vec4 kStarGlowColor{1.f, 0.90f, 0.45f, 0.55f};
// The keyboard's ring and cursor: the stars' warm gold, bright enough to read on the cream
// cards and on the tiles' pale faces alike.
inline constexpr glm::vec4 kFocusRingColor{1.f, 0.80f, 0.22f, 1.f};
// The board cursor: a deeper orange, to stand out on the tiles' pictures.
inline constexpr glm::vec4 kFocusCursorColor{1.f, 0.45f, 0.05f, 1.f};
// The outline's share of the ring pictures (their glow lies outside it), as drawn.
inline constexpr float kFocusRingInset = 100.f / 128.f;
inline constexpr glm::vec2 kFocusRingWideInset{268.f / 296.f, 100.f / 128.f};
inline constexpr float kFocusRingGap = 10.f;  // canvas units between the outline and its target
inline constexpr glm::vec4 kDimColor{0.14f, 0.08f, 0.04f, 0.62f};  // behind result cards
inline constexpr glm::vec4 kFadeColor{0.17f, 0.10f, 0.06f, 1.f};
inline constexpr glm::vec4 kTitleOrange{1.f, 0.62f, 0.16f, 1.f};
inline constexpr glm::vec4 kTitleGreen{0.42f, 0.80f, 0.27f, 1.f};
inline constexpr glm::vec4 kWinRibbon{0.38f, 0.75f, 0.27f, 1.f};
inline constexpr glm::vec4 kLoseRibbon{0.92f, 0.38f, 0.36f, 1.f};
inline constexpr glm::vec4 kPauseRibbon{0.27f, 0.62f, 0.92f, 1.f};
inline constexpr glm::vec4 kBannerRibbon{1.f, 0.60f, 0.15f, 1.f};
inline constexpr glm::vec4 kLockColor{1.f, 1.f, 1.f, 0.85f};
inline constexpr glm::vec4 kDisabledArrow{1.f, 1.f, 1.f, 0.4f};  // a page arrow at its end
inline constexpr glm::vec4 kAdStripColor{0.20f, 0.21f, 0.24f, 1.f};
inline constexpr glm::vec4 kAdTagColor{1.f, 0.80f, 0.18f, 1.f};
inline constexpr glm::vec4 kAdTextColor{0.86f, 0.87f, 0.90f, 1.f};
inline constexpr glm::vec4 kAdCardColor{0.97f, 0.97f, 0.98f, 1.f};
inline constexpr glm::vec4 kAdDimColor{0.f, 0.f, 0.f, 0.7f};

// --- text
inline constexpr float kOutlineWidth = 6.f;  // canvas units
inline constexpr glm::vec2 kShadowOffset{0.f, -6.f};
inline constexpr glm::vec4 kLabelShadow{0.25f, 0.12f, 0.04f, 0.45f};

// --- buttons: a picture's face sits this share of its height above the picture's middle
// (the rim under it takes the rest), so icons and labels are centred on the face.
inline constexpr float kFaceLift = 0.035f;
inline constexpr float kIconShare = 0.56f;      // of a round button's side
inline constexpr float kPillIconShare = 0.42f;  // of a pill button's height
inline constexpr float kPillIconGap = 0.3f;     // between icon and label, of the icon's side
inline constexpr float kPillTextShare = 0.86f;  // of a pill's width, for its icon and label
inline constexpr float kCapitalAdvance = 0.5f;  // average width of a capital, in font sizes

// --- home screen (anchored to the top, the middle and the bottom of the screen)
inline constexpr float kTitleCritterSize = 150.f;
inline constexpr float kTitleCritterStep = 176.f;  // centre to centre
inline constexpr float kTitleCritterY = -250.f;    // from the top
inline constexpr float kTitleCritterLift = 22.f;   // every other critter sits higher
inline constexpr float kTitleFontSize = 220.f;
inline constexpr float kTitleFirstY = -470.f;   // "Critter", from the top
inline constexpr float kTitleSecondY = -670.f;  // "Link", from the top
inline constexpr float kTitleOutline = 10.f;
inline constexpr glm::vec2 kTitleBox{1000.f, 260.f};
inline constexpr glm::vec2 kPlaySize{640.f, 240.f};
inline constexpr float kPlayY = 20.f;  // from the middle
inline constexpr float kPlayFontSize = 112.f;
inline constexpr glm::vec2 kContinueSize{560.f, 210.f};
inline constexpr float kContinueY = -240.f;  // from the middle
inline constexpr float kContinueFontSize = 80.f;
inline constexpr float kHomeRoundSize = 150.f;
inline constexpr float kHomeRoundStep = 250.f;  // centre to centre
inline constexpr float kHomeRoundY = 430.f;     // from the bottom
inline constexpr float kHomeCaptionY = 320.f;   // from the bottom
inline constexpr float kCaptionFontSize = 46.f;
inline constexpr glm::vec2 kCaptionBox{260.f, 60.f};  // the rectangle a caption is set in
// The play button breathes.
inline constexpr float kPlayPulseScale = 1.06f;
inline constexpr float kPlayPulseTime = 0.7f;  // s each way
// The way on from a result screen swells a little, slower than the play button.
inline constexpr float kButtonPulseScale = 1.05f;
inline constexpr float kButtonPulseTime = 0.9f;  // s each way
// The title critters wobble in turn.
inline constexpr float kCritterWobble = 0.9f;      // s per wobble
inline constexpr float kCritterRest = 2.2f;        // s between wobbles
inline constexpr float kCritterStagger = 0.35f;    // s between neighbours
inline constexpr float kCritterFirstDelay = 0.4f;  // s after the screen shows
inline constexpr float kCritterAngle = 9.f;        // degrees each way

// --- in-game panel: a slim wooden shelf across the top; the board's level label and the
// timer bar show below it (the label's top is about 140 units down on a 16:9 screen)
inline constexpr float kShelfHeight = 128.f;
inline constexpr float kGameButtonSize = 108.f;
inline constexpr float kGameButtonY = -64.f;  // centre, from the top
inline constexpr float kBadgeSize = 58.f;
inline constexpr glm::vec2 kBadgeOffset{-12.f, -16.f};  // from the button's top right corner
inline constexpr float kBadgeFontSize = 36.f;
inline constexpr float kBadgeTextLift = 4.f;  // the digits sit on the badge's face, above its rim
inline constexpr glm::vec4 kCountColor = kInk;

// --- result and pause cards (anchored to the middle; the win and lose cards slide)
inline constexpr glm::vec2 kCardSize{900.f, 1020.f};
inline constexpr glm::vec2 kRibbonSize{860.f, 215.f};
inline constexpr float kRibbonY = 470.f;  // centre, from the card's centre
inline constexpr float kRibbonFontSize = 84.f;
inline constexpr float kRibbonOutlineShade = 0.55f;  // of the ribbon's colour
inline constexpr float kRibbonTextLift = 14.f;
inline constexpr glm::vec2 kRibbonTextBox{600.f, 120.f};
inline constexpr glm::vec2 kCardTextBox{800.f, 100.f};
inline constexpr float kCardLevelY = 300.f;
inline constexpr float kCardLevelFontSize = 64.f;
inline constexpr float kStarRowY = 40.f;
inline constexpr float kStarSide = 200.f;    // the outer two
inline constexpr float kStarMiddle = 250.f;  // the middle one, raised
inline constexpr float kStarStep = 230.f;
inline constexpr float kStarMiddleLift = 40.f;
inline constexpr float kStarGlowShare = 1.5f;  // of a star's side
inline constexpr float kStarWobbleAngle = 6.f;
inline constexpr float kStarWobbleTime = 1.2f;
inline constexpr float kStarWobbleRest = 1.6f;
inline constexpr float kStarWobbleDelay = 1.f;     // s after the star shows
inline constexpr float kStarWobbleStagger = 0.2f;  // s between neighbours
inline constexpr float kCardButtonY = -330.f;
inline constexpr float kCardRoundSize = 170.f;
inline constexpr glm::vec2 kCardPillSize{480.f, 180.f};
inline constexpr float kCardPillFontSize = 72.f;
inline constexpr float kCardRoundX = -255.f;
inline constexpr float kCardPillX = 105.f;
inline constexpr float kLoseClockSize = 260.f;
inline constexpr float kLoseClockY = 20.f;
inline constexpr float kClockShakeDelay = 0.6f;  // s; the clock rattles now and then
inline constexpr float kClockShakeTime = 0.5f;
inline constexpr float kClockShakeRest = 1.8f;
inline constexpr float kClockShakeAngle = 12.f;  // degrees
inline constexpr float kPauseCaptionTopY = 255.f;
inline constexpr float kPauseCaptionFontSize = 58.f;
inline constexpr float kPauseResumeY = 50.f;
inline constexpr glm::vec2 kPauseResumeSize{560.f, 210.f};
inline constexpr float kPauseRoundY = -250.f;
inline constexpr float kPauseRoundStep = 300.f;
inline constexpr float kPauseCaptionY = -365.f;

// --- the second game's card: two lines over two pills
inline constexpr glm::vec4 kSecondGameRibbon = kBannerRibbon;
inline constexpr float kSecondGameCaptionY = 285.f;
inline constexpr float kSecondGameNoteY = 195.f;
inline constexpr float kSecondGameFontSize = 46.f;
inline constexpr glm::vec2 kSecondGamePillSize{620.f, 190.f};
inline constexpr float kSecondGamePillFontSize = 64.f;
inline constexpr float kSecondGamePlayY = -20.f;
inline constexpr float kSecondGameQuitY = -270.f;

// --- level selection: a header and a footer of planks around a paged grid
inline constexpr float kSelectHeaderHeight = 230.f;
inline constexpr float kSelectFooterHeight = 400.f;  // the ad strip covers its lower part
inline constexpr float kSelectTitleFontSize = 96.f;
inline constexpr float kSelectTitleX = 40.f;  // a little right of the middle, clear of back
inline constexpr glm::vec2 kSelectTitleBox{700.f, 140.f};
inline constexpr float kSelectBackSize = 140.f;
inline constexpr float kSelectBackX = 110.f;  // from the left
inline constexpr float kSelectArrowSize = 140.f;
inline constexpr float kSelectArrowX = 250.f;  // from the middle
inline constexpr float kSelectArrowY = 290.f;  // from the bottom
inline constexpr float kPageFontSize = 60.f;
inline constexpr glm::vec2 kPageBox{300.f, 100.f};
inline constexpr int kSelectRows = 40;
inline constexpr int kSelectColumns = 5;
inline constexpr glm::vec2 kCellSize{172.f, 172.f};
inline constexpr glm::vec2 kCellSpacing{30.f, 36.f};
inline constexpr float kGridPadTop = 34.f;
// A won cell splits its face: the number in the upper part, the stars in a row of their
// own under it, clear of the bottom bevel (the lower 16 units of the cell picture).
inline constexpr float kCellFontSize = 70.f;
inline constexpr float kCellNumberLift = 30.f;
inline constexpr float kCellStarSize = 40.f;
inline constexpr float kCellStarMiddle = 48.f;
inline constexpr float kCellStarStep = 42.f;
inline constexpr float kCellStarMiddleLift = 5.f;
inline constexpr float kCellStarY = 50.f;  // the row's centre, from the cell's bottom
inline constexpr float kCellLockShare = 0.5f;
inline constexpr float kCellZoom = 1.25f;
inline constexpr float kPageScrollTime = 0.25f;  // s

// --- level banner: the ribbon at its own 4 : 1
inline constexpr glm::vec2 kLevelBannerSize{1040.f, 260.f};
inline constexpr float kLevelBannerCaptionY = 54.f;
inline constexpr float kLevelBannerCaptionFontSize = 46.f;
inline constexpr glm::vec2 kLevelBannerCaptionBox{600.f, 70.f};
inline constexpr float kLevelBannerNumberY = -20.f;
inline constexpr float kLevelBannerFontSize = 112.f;
inline constexpr glm::vec2 kLevelBannerNumberBox{600.f, 140.f};
inline constexpr float kLevelBannerTime = 0.3f;  // s of the unfold and of the fold

// --- fade
inline constexpr float kFadeTime = 0.28f;  // s each half

// --- ads: our own placeholder ids; the ad strip follows the banner's own size
inline constexpr const char* kAdsAppId = "critter-link-placeholder-app";
inline constexpr const char* kAdsBannerId = "critter-link-placeholder-banner";
inline constexpr const char* kAdsInterstitialId = "critter-link-placeholder-interstitial";
inline constexpr float kAdTagFontShare = 0.42f;  // of the strip's height
inline constexpr float kAdTextFontShare = 0.3f;
inline constexpr float kAdTagFontMax = 72.f;  // canvas units, on a tablet's taller strip
inline constexpr float kAdTextFontMax = 48.f;
inline constexpr float kAdTagX = 24.f;  // the tag's left margin, and the text's right one
inline constexpr float kAdTagWidth = 200.f;
inline constexpr float kAdTextLeft = 236.f;
// The card's size before the ads service places it where its interstitial shows.
inline constexpr glm::vec2 kAdCardSize{900.f, 1400.f};
inline constexpr float kAdCardTagY = 120.f;
inline constexpr glm::vec2 kAdCardTagBox{600.f, 200.f};
inline constexpr float kAdCardTagFontSize = 180.f;
inline constexpr float kAdCardTextY = -80.f;
inline constexpr glm::vec2 kAdCardTextBox{700.f, 200.f};
inline constexpr float kAdCardFontSize = 49.f;
inline constexpr float kAdCloseSize = 120.f;
inline constexpr glm::vec2 kAdCloseOffset{-60.f, 84.f};  // from the card's top right corner

}  // namespace game::tuning
