// The screens' widget trees, their pictures and the wiring of every screen component.
#include "scene/ScreensBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "flow/AddSelectItem.h"
#include "flow/AdsController.h"
#include "flow/BackGroundScript.h"
#include "flow/FaderControl.h"
#include "flow/InGameScript.h"
#include "flow/ItemUnit.h"
#include "flow/LevelShowScript.h"
#include "flow/ListenBackButton.h"
#include "flow/LostScript.h"
#include "flow/MainCanvas.h"
#include "flow/PauseScript.h"
#include "flow/SelectLevelClickButton.h"
#include "flow/SelectLevelScript.h"
#include "flow/Settings.h"
#include "flow/StarControl.h"
#include "flow/StarLevelControl.h"
#include "flow/StartGameScript.h"
#include "flow/WinScript.h"
#include "platform/AdsSdk.h"
#include "platform/App.h"
#include "platform/Canvas.h"
#include "platform/GridLayoutGroup.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/RectMask.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/WidgetLayout.h"
#include "presentation/EffectControl.h"
#include "scene/ScreenTuning.h"
#include "widgets/EventBindings.h"
#include "widgets/OnClickCanvasButton.h"
#include "widgets/PagedScroll.h"
#include "widgets/ScaleInOut.h"
#include "widgets/UIShaker.h"
#include "widgets/UISpread.h"

namespace game {
namespace {

using engine::Node;
using engine::Texture;
namespace t = tuning;

// --- pictures

// A picture of a resource folder by file name; a missing one is logged by name (the app
// ends the run) and the widget shows its plain colour instead.
const Texture* Picture(const std::string& folder, const std::string& name) {
    return engine::Resources::Find(folder, name);
}

struct Art {
    const Texture* homeBackground = Picture("ui", "home-background");
    const Texture* panel = Picture("ui", "panel");
    const Texture* ribbon = Picture("ui", "ribbon");
    const Texture* shelf = Picture("ui", "shelf");
    const Texture* plank = Picture("ui", "plank");
    const Texture* badge = Picture("ui", "badge");
    const Texture* glow = Picture("ui", "glow");
    const Texture* cellOpen = Picture("ui", "cell-open");
    const Texture* cellLocked = Picture("ui", "cell-locked");
    const Texture* roundGreen = Picture("ui", "round-green");
    const Texture* roundOrange = Picture("ui", "round-orange");
    const Texture* roundBlue = Picture("ui", "round-blue");
    const Texture* roundPink = Picture("ui", "round-pink");
    const Texture* roundPurple = Picture("ui", "round-purple");
    const Texture* roundYellow = Picture("ui", "round-yellow");
    const Texture* roundSpent = Picture("ui", "round-spent");
    const Texture* pillGreen = Picture("ui", "pill-green");
    const Texture* pillOrange = Picture("ui", "pill-orange");
    const Texture* back = Picture("ui", "glyph-back");
    const Texture* up = Picture("ui", "glyph-up");
    const Texture* down = Picture("ui", "glyph-down");
    const Texture* more = Picture("ui", "glyph-more");
    const Texture* exit = Picture("ui", "glyph-exit");
    const Texture* close = Picture("ui", "glyph-close");
    const Texture* timer = Picture("ui", "glyph-timer");
    const Texture* hint = Picture("icons", "hint");
    const Texture* reshuffle = Picture("icons", "reshuffle");
    const Texture* pause = Picture("icons", "pause");
    const Texture* resume = Picture("icons", "resume");
    const Texture* home = Picture("icons", "home");
    const Texture* restart = Picture("icons", "restart");
    const Texture* next = Picture("icons", "continue");
    const Texture* soundOn = Picture("icons", "sound-on");
    const Texture* soundOff = Picture("icons", "sound-off");
    const Texture* musicOn = Picture("icons", "music-on");
    const Texture* musicOff = Picture("icons", "music-off");
    const Texture* pictureSet = Picture("icons", "picture-set");
    const Texture* lock = Picture("icons", "lock");
    const Texture* star = Picture("icons", "star");
    const Texture* starGold = Picture("ui", "star-gold");
    const Texture* starEmpty = Picture("ui", "star-empty");
    const Texture* critters[5] = {Picture("ui", "title-cat"), Picture("ui", "title-fox"),
                                  Picture("ui", "title-panda"), Picture("ui", "title-frog"),
                                  Picture("ui", "title-rabbit")};
};

// --- placement

struct Place {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 pos{0.f, 0.f};
    glm::vec2 size{100.f, 100.f};
};

Place At(glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    return {anchor, anchor, {0.5f, 0.5f}, pos, size};
}
Place Middle(glm::vec2 pos, glm::vec2 size) {
    return At({0.5f, 0.5f}, pos, size);
}
Place Top(glm::vec2 pos, glm::vec2 size) {
    return At({0.5f, 1.f}, pos, size);
}
Place Bottom(glm::vec2 pos, glm::vec2 size) {
    return At({0.5f, 0.f}, pos, size);
}
// The parent's whole rectangle, less the given margins.
Place Fill(float left = 0.f, float right = 0.f, float top = 0.f, float bottom = 0.f) {
    return {{0.f, 0.f},
            {1.f, 1.f},
            {0.5f, 0.5f},
            {(left - right) * 0.5f, (bottom - top) * 0.5f},
            {-(left + right), -(top + bottom)}};
}
Place TopStrip(float height) {
    return {{0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {0.f, height}};
}
Place BottomStrip(float height) {
    return {{0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {0.f, height}};
}

Node& Widget(Node& parent, const std::string& name, const Place& p) {
    Node& n = parent.AddChild(name);
    engine::RectTransform& r = n.AddComponent<engine::RectTransform>();
    r.anchorMin = p.anchorMin;
    r.anchorMax = p.anchorMax;
    r.pivot = p.pivot;
    r.anchoredPosition = p.pos;
    r.sizeDelta = p.size;
    return n;
}

engine::Image& Picture(Node& n, const Texture* tex, glm::vec4 color, bool catchesTaps) {
    engine::Image& image = n.AddComponent<engine::Image>();
    image.texture = tex;
    image.color = color;
    image.raycastTarget = catchesTaps;
    return image;
}

engine::Text& Label(Node& n, std::string text, float size, glm::vec4 color) {
    engine::Text& label = n.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    label.wrap = false;
    label.alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

void Outline(engine::Text& text, float width = t::kOutlineWidth, glm::vec4 color = t::kOutline) {
    text.effect = engine::Text::Effect::Outline;
    text.effectColor = color;
    text.effectDistance = {width, 0.f};
}

void Shadow(engine::Text& text) {
    text.effect = engine::Text::Effect::Shadow;
    text.effectColor = t::kLabelShadow;
    text.effectDistance = t::kShadowOffset;
}

// --- buttons

// A round face with an icon on it; the icon lets taps through to the face.
Node& RoundFace(Node& parent, const std::string& name, const Place& p, const Texture* face,
                const Texture* icon, bool catchesTaps) {
    Node& n = Widget(parent, name, p);
    Picture(n, face, t::kWhite, catchesTaps);
    const float side = p.size.y;
    Node& glyph =
        Widget(n, "Icon", Middle({0.f, side * t::kFaceLift}, glm::vec2(side * t::kIconShare)));
    Picture(glyph, icon, t::kWhite, false);
    return n;
}

// A widget button: its face takes the tap.
Node& RoundButton(Node& parent, const std::string& name, const Place& p, const Texture* face,
                  const Texture* icon, std::function<void()> onClick) {
    Node& n = RoundFace(parent, name, p, face, icon, true);
    n.AddComponent<OnClickCanvasButton>().onClick.push_back(std::move(onClick));
    return n;
}

// A wide button with an icon at its left end and a label in the rest of its face.
Node& PillButton(Node& parent, const std::string& name, const Place& p, const Texture* face,
                 const Texture* icon, const std::string& text, float fontSize,
                 std::function<void()> onClick) {
    Node& n = Widget(parent, name, p);
    Picture(n, face, t::kWhite, true);
    n.AddComponent<OnClickCanvasButton>().onClick.push_back(std::move(onClick));
    const float h = p.size.y;
    const float lift = h * t::kFaceLift;
    const float iconSide = h * t::kPillIconShare;
    // The icon and the label are centred together; the label's width is estimated from
    // the font's average capital.
    const float textWidth = static_cast<float>(text.size()) * fontSize * t::kCapitalAdvance;
    const float gap = iconSide * t::kPillIconGap;
    const float left = -(iconSide + gap + textWidth) * 0.5f;
    Picture(Widget(n, "Icon", Middle({left + iconSide * 0.5f, lift}, glm::vec2(iconSide))), icon,
            t::kWhite, false);
    Node& labelNode =
        Widget(n, "Label",
               Middle({left + iconSide + gap + textWidth * 0.5f, lift}, {textWidth + fontSize, h}));
    Shadow(Label(labelNode, text, fontSize, t::kWhite));
    return n;
}

// A holder that swells gently while it is on show, to draw the eye to the button inside.
// The swell lives on the holder: the button's tap zoom owns the button's own scale.
Node& Pulsing(Node& parent, const std::string& name, const Place& p) {
    Node& n = Widget(parent, name, p);
    ScaleInOut& pulse = n.AddComponent<ScaleInOut>();
    pulse.to = glm::vec3(t::kButtonPulseScale, t::kButtonPulseScale, 1.f);
    pulse.duration = t::kButtonPulseTime;
    n.AddComponent<EventBindings>().onEnable.push_back([&pulse] { pulse.StartAnim(); });
    return n;
}

void Caption(Node& parent, const std::string& name, const Place& p, const std::string& text) {
    Label(Widget(parent, name, p), text, t::kCaptionFontSize, t::kInk);
}

// --- home background and home screen

BackGroundScript& BuildHomeBackground(Node& canvasNode, const Art& art) {
    Node& n = Widget(canvasNode, "HomeBackground", Fill());
    // Opaque and tap-catching: the board and the timer bar stay out of sight and out of reach.
    Picture(n, art.homeBackground, t::kWhite, true);
    return n.AddComponent<BackGroundScript>();
}

void BuildTitle(Node& home, const Art& art) {
    Node& title = Widget(home, "Title", Fill());
    // A row of critters wobbling one after the other, like tiles waiting to be matched.
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2.f) * t::kTitleCritterStep;
        const float y = t::kTitleCritterY + (i % 2 == 0 ? 0.f : t::kTitleCritterLift);
        Node& critter = Widget(title, "Critter" + std::to_string(i + 1),
                               Top({x, y}, glm::vec2(t::kTitleCritterSize)));
        Picture(critter, art.critters[i], t::kWhite, false);
        UIShaker& wobble = critter.AddComponent<UIShaker>();
        wobble.preDelay = t::kCritterFirstDelay + t::kCritterStagger * static_cast<float>(i);
        wobble.duration = t::kCritterWobble;
        wobble.delay = t::kCritterRest;
        wobble.fromAngle = i % 2 == 0 ? t::kCritterAngle : -t::kCritterAngle;
        wobble.toAngle = -wobble.fromAngle;
    }
    engine::Text& first = Label(Widget(title, "Critter", Top({0.f, t::kTitleFirstY}, t::kTitleBox)),
                                "Critter", t::kTitleFontSize, t::kTitleOrange);
    Outline(first, t::kTitleOutline);
    engine::Text& second = Label(Widget(title, "Link", Top({0.f, t::kTitleSecondY}, t::kTitleBox)),
                                 "Link", t::kTitleFontSize, t::kTitleGreen);
    Outline(second, t::kTitleOutline);
}

StartGameScript& BuildHome(Node& canvasNode, const Art& art,
                           const std::function<void()>& beforePlay) {
    Node& home = Widget(canvasNode, "HomePanel", Fill());
    StartGameScript& start = home.AddComponent<StartGameScript>();
    BuildTitle(home, art);

    // The play button breathes. The breathing lives on a node of its own: the button's
    // tap zoom owns the button's scale.
    Node& pulse = Widget(home, "PlayPulse", Middle({0.f, t::kPlayY}, t::kPlaySize));
    UISpread& breathe = pulse.AddComponent<UISpread>();
    breathe.Duration = t::kPlayPulseTime;
    breathe.fromScale = 1.f;
    breathe.toScale = t::kPlayPulseScale;
    breathe.fromOpacity = 1.f;
    breathe.toOpacity = 1.f;
    breathe.repeating = true;
    PillButton(pulse, "PlayButton", Middle({0.f, 0.f}, t::kPlaySize), art.pillGreen, art.resume,
               "PLAY", t::kPlayFontSize, [&start, beforePlay] {
                   beforePlay();
                   start.StartPlayGame();
               });

    PillButton(home, "ContinueButton", Middle({0.f, t::kContinueY}, t::kContinueSize),
               art.pillOrange, art.next, "CONTINUE", t::kContinueFontSize,
               [&start] { start.ContinueClick(); });

    struct Extra {
        const char* name;
        const char* caption;
        const Texture* face;
        const Texture* icon;
        std::function<void()> onClick;
    };
    const Extra extras[] = {
        {"RateButton", "Rate", art.roundYellow, art.star, [&start] { start.RateClick(); }},
        {"MoreButton", "More", art.roundBlue, art.more, [&start] { start.MoreClick(); }},
        {"ExitButton", "Exit", art.roundPink, art.exit, [&start] { start.ExitClick(); }},
    };
    for (int i = 0; i < 3; ++i) {
        const Extra& e = extras[i];
        const float x = (static_cast<float>(i) - 1.f) * t::kHomeRoundStep;
        RoundButton(home, e.name, Bottom({x, t::kHomeRoundY}, glm::vec2(t::kHomeRoundSize)), e.face,
                    e.icon, e.onClick);
        Caption(home, std::string(e.name) + "Caption",
                Bottom({x, t::kHomeCaptionY}, t::kCaptionBox), e.caption);
    }
    return start;
}

// --- in-game panel

InGameScript& BuildInGame(Node& canvasNode, const Art& art) {
    Node& panel = Widget(canvasNode, "InGamePanel", Fill());
    InGameScript& game = panel.AddComponent<InGameScript>();
    Picture(Widget(panel, "Shelf", TopStrip(t::kShelfHeight)), art.shelf, t::kWhite, true);

    // Spread over the width by fractions, so a wider screen spaces them out.
    const auto slot = [](int i) {
        const float f = (static_cast<float>(i) + 0.5f) / 6.f;
        return At({f, 1.f}, {0.f, t::kGameButtonY}, glm::vec2(t::kGameButtonSize));
    };
    RoundButton(panel, "PauseButton", slot(0), art.roundBlue, art.pause, [&game] { game.Pause(); });
    Node& hint = RoundButton(panel, "HintButton", slot(1), art.roundYellow, art.hint,
                             [&game] { game.Find(); });
    Node& shuffle = RoundButton(panel, "ReshuffleButton", slot(2), art.roundPurple, art.reshuffle,
                                [&game] { game.ReNew(); });
    RoundButton(panel, "PictureSetButton", slot(3), art.roundGreen, art.pictureSet,
                [&game] { game.Swich(); });
    Node& sound = RoundButton(panel, "SoundButton", slot(4), art.roundOrange, art.soundOn,
                              [&game] { game.SoundClick(); });
    Node& music = RoundButton(panel, "MusicButton", slot(5), art.roundPink, art.musicOn,
                              [&game] { game.MusicClick(); });

    // The counts ride on badges at the buttons' top right corners.
    const auto badge = [&art](Node& button) -> engine::Text& {
        Node& b = Widget(
            button, "Badge",
            {{1.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f}, t::kBadgeOffset, glm::vec2(t::kBadgeSize)});
        Picture(b, art.badge, t::kWhite, false);
        Node& count = Widget(b, "Count", Fill(0.f, 0.f, 0.f, t::kBadgeTextLift));
        return Label(count, "3", t::kBadgeFontSize, t::kCountColor);
    };

    game.soundOnTexture = art.soundOn;
    game.SoundOffTexture = art.soundOff;
    game.musicOnTexture = art.musicOn;
    game.musicOffTexture = art.musicOff;
    game.findOnTexture = art.roundYellow;
    game.findOffTexture = art.roundSpent;
    game.renewOnTexture = art.roundPurple;
    game.renewOffTexture = art.roundSpent;
    game.findImage = hint.GetComponent<engine::Image>();
    game.renewImage = shuffle.GetComponent<engine::Image>();
    game.soundImage = sound.FindChild("Icon")->GetComponent<engine::Image>();
    game.musicImage = music.FindChild("Icon")->GetComponent<engine::Image>();
    game.findText = &badge(hint);
    game.renewText = &badge(shuffle);
    game.numberColor = t::kCountColor;
    return game;
}

// --- result and pause cards

// A dimmed screen with a card in the middle and a ribbon over the card's top; returns the
// card, whose rectangle the win and lose screens slide.
Node& Card(Node& panel, const Art& art, const std::string& title, glm::vec4 ribbonColor) {
    Picture(Widget(panel, "Dim", Fill()), nullptr, t::kDimColor, true);
    Node& card = Widget(panel, "Card", Middle({0.f, 0.f}, t::kCardSize));
    Picture(card, art.panel, t::kWhite, true);
    Node& ribbon = Widget(card, "Ribbon", Middle({0.f, t::kRibbonY}, t::kRibbonSize));
    Picture(ribbon, art.ribbon, ribbonColor, false);
    Node& text = Widget(ribbon, "Title", Middle({0.f, t::kRibbonTextLift}, t::kRibbonTextBox));
    Outline(Label(text, title, t::kRibbonFontSize, t::kWhite), t::kOutlineWidth,
            glm::vec4(glm::vec3(ribbonColor) * t::kRibbonOutlineShade, 1.f));
    return card;
}

engine::Text& CardLevel(Node& card, float y) {
    return Label(Widget(card, "Level", Middle({0.f, y}, t::kCardTextBox)), "L E V E L  1",
                 t::kCardLevelFontSize, t::kInk);
}

WinScript& BuildWin(Node& canvasNode, const Art& art) {
    Node& panel = Widget(canvasNode, "WinPanel", Fill());
    WinScript& win = panel.AddComponent<WinScript>();
    Node& card = Card(panel, art, "Well Done!", t::kWinRibbon);
    win.rec = card.GetComponent<engine::RectTransform>();
    win.lvText = &CardLevel(card, t::kCardLevelY);

    StarControl** stars[] = {&win.star1, &win.star2, &win.star3};
    for (int i = 0; i < 3; ++i) {
        const bool middle = i == 1;
        const float side = middle ? t::kStarMiddle : t::kStarSide;
        const float x = (static_cast<float>(i) - 1.f) * t::kStarStep;
        const float y = t::kStarRowY + (middle ? t::kStarMiddleLift : 0.f);
        Node& slot = Widget(card, "Star" + std::to_string(i + 1), Middle({x, y}, glm::vec2(side)));
        Picture(slot, art.starEmpty, t::kWhite, false);
        StarControl& control = slot.AddComponent<StarControl>();
        Node& star = Widget(slot, "Star", Fill());
        // The glow comes and goes with its star and grows with it.
        Picture(Widget(star, "Glow", Middle({0.f, 0.f}, glm::vec2(side * t::kStarGlowShare))),
                art.glow, t::kStarGlowColor, false);
        Node& face = Widget(star, "Face", Fill());
        Picture(face, art.starGold, t::kWhite, false);
        UIShaker& rock = face.AddComponent<UIShaker>();
        rock.preDelay = t::kStarWobbleDelay + t::kStarWobbleStagger * static_cast<float>(i);
        rock.duration = t::kStarWobbleTime;
        rock.delay = t::kStarWobbleRest;
        rock.fromAngle = t::kStarWobbleAngle;
        rock.toAngle = -t::kStarWobbleAngle;
        star.SetActive(false);
        control.starObj = &star;
        *stars[i] = &control;
    }

    RoundButton(card, "HomeButton",
                Middle({t::kCardRoundX, t::kCardButtonY}, glm::vec2(t::kCardRoundSize)),
                art.roundBlue, art.home, [&win] { win.HomeButton(); });
    PillButton(
        Pulsing(card, "ContinuePulse", Middle({t::kCardPillX, t::kCardButtonY}, t::kCardPillSize)),
        "ContinueButton", Middle({0.f, 0.f}, t::kCardPillSize), art.pillGreen, art.next, "NEXT",
        t::kCardPillFontSize, [&win] { win.ContinueButton(); });
    return win;
}

LostScript& BuildLose(Node& canvasNode, const Art& art) {
    Node& panel = Widget(canvasNode, "LostPanel", Fill());
    LostScript& lost = panel.AddComponent<LostScript>();
    Node& card = Card(panel, art, "Time's Up!", t::kLoseRibbon);
    lost.rec = card.GetComponent<engine::RectTransform>();
    lost.lvText = &CardLevel(card, t::kCardLevelY);
    Node& clock =
        Widget(card, "Clock", Middle({0.f, t::kLoseClockY}, glm::vec2(t::kLoseClockSize)));
    Picture(clock, art.timer, t::kLoseRibbon, false);
    UIShaker& shake = clock.AddComponent<UIShaker>();
    shake.preDelay = t::kClockShakeDelay;
    shake.duration = t::kClockShakeTime;
    shake.delay = t::kClockShakeRest;
    shake.fromAngle = t::kClockShakeAngle;
    shake.toAngle = -t::kClockShakeAngle;

    RoundButton(card, "HomeButton",
                Middle({t::kCardRoundX, t::kCardButtonY}, glm::vec2(t::kCardRoundSize)),
                art.roundBlue, art.home, [&lost] { lost.HomeButton(); });
    PillButton(
        Pulsing(card, "TryAgainPulse", Middle({t::kCardPillX, t::kCardButtonY}, t::kCardPillSize)),
        "TryAgainButton", Middle({0.f, 0.f}, t::kCardPillSize), art.pillOrange, art.restart,
        "RETRY", t::kCardPillFontSize, [&lost] { lost.TryAgainButton(); });
    return lost;
}

PauseScript& BuildPause(Node& canvasNode, const Art& art) {
    Node& panel = Widget(canvasNode, "PausePanel", Fill());
    PauseScript& pause = panel.AddComponent<PauseScript>();
    Node& card = Card(panel, art, "Paused", t::kPauseRibbon);
    Label(Widget(card, "Caption", Middle({0.f, t::kPauseCaptionTopY}, t::kCardTextBox)),
          "Take a breather!", t::kPauseCaptionFontSize, t::kSoftInk);
    PillButton(card, "ResumeButton", Middle({0.f, t::kPauseResumeY}, t::kPauseResumeSize),
               art.pillGreen, art.resume, "RESUME", t::kCardPillFontSize,
               [&pause] { pause.UnPause(); });
    const float x = t::kPauseRoundStep * 0.5f;
    RoundButton(card, "HomeButton", Middle({-x, t::kPauseRoundY}, glm::vec2(t::kCardRoundSize)),
                art.roundBlue, art.home, [&pause] { pause.GoHome(); });
    Caption(card, "HomeCaption", Middle({-x, t::kPauseCaptionY}, t::kCaptionBox), "Home");
    RoundButton(card, "RestartButton", Middle({x, t::kPauseRoundY}, glm::vec2(t::kCardRoundSize)),
                art.roundOrange, art.restart, [&pause] { pause.Restart(); });
    Caption(card, "RestartCaption", Middle({x, t::kPauseCaptionY}, t::kCaptionBox), "Restart");
    return pause;
}

// --- level selection

// The level cell: a layout cell whose first child holds the ItemUnit, its lock and its
// open face with the number and three star slots.
engine::Template CellTemplate(const Art& art) {
    // The pictures are copied in: the cells are built at start-up, after the builder returned.
    return {[art](Node& parent) -> Node& {
        Node& cell = parent.AddChild("Cell");
        cell.AddComponent<engine::RectTransform>();  // placed by the grid
        Node& unitNode = Widget(cell, "Unit", Fill());
        ItemUnit& unit = unitNode.AddComponent<ItemUnit>();
        unit.scaleZoom = glm::vec3(t::kCellZoom);

        // Two hundred of these stand in the scene, so parts that fill their parent do
        // without a rectangle of their own (they share the parent's).
        // A locked cell's face catches the tap so it goes no further than the grid.
        Node& locked = unitNode.AddChild("Locked");
        Picture(locked, art.cellLocked, t::kWhite, true);
        const float lockSide = t::kCellSize.y * t::kCellLockShare;
        Picture(Widget(locked, "Lock",
                       Middle({0.f, t::kCellSize.y * t::kFaceLift}, glm::vec2(lockSide))),
                art.lock, t::kLockColor, false);
        unit.lockObj = &locked;

        Node& open = unitNode.AddChild("Open");
        Picture(open, art.cellOpen, t::kWhite, true);
        // Raised a little, to leave room for the stars under it.
        Node& number =
            Widget(open, "Number", Fill(0.f, 0.f, -t::kCellNumberLift, t::kCellNumberLift));
        unit.numberText = &Label(number, "1", t::kCellFontSize, t::kInk);
        unit.openObj = &open;

        StarLevelControl** slots[] = {&unit.star1, &unit.star2, &unit.star3};
        for (int k = 0; k < 3; ++k) {
            const bool middle = k == 1;
            const float side = middle ? t::kCellStarMiddle : t::kCellStarSize;
            const float x = (static_cast<float>(k) - 1.f) * t::kCellStarStep;
            Node& slotNode =
                Widget(unitNode, "Slot" + std::to_string(k + 1),
                       Bottom({x, t::kCellStarY + (middle ? t::kCellStarMiddleLift : 0.f)},
                              glm::vec2(side)));
            Picture(slotNode, art.starEmpty, t::kWhite, false);
            StarLevelControl& slot = slotNode.AddComponent<StarLevelControl>();
            Node& star = slotNode.AddChild("Star");
            Picture(star, art.starGold, t::kWhite, false);
            slot.starObj = &star;
            *slots[k] = &slot;
        }
        return cell;
    }};
}

void Dim(engine::Image* face, engine::Image* icon, bool disabled) {
    const glm::vec4 c = disabled ? t::kDisabledArrow : t::kWhite;
    face->color = c;
    icon->color = c;
}

struct SelectScreen {
    SelectLevelScript* screen = nullptr;
    PagedScroll* pager = nullptr;
};

SelectScreen BuildSelect(Node& canvasNode, const Art& art, engine::Canvas& widgetCanvas,
                         ListenBackButton& backKey) {
    Node& panel = Widget(canvasNode, "SelectPanel", Fill());
    SelectLevelScript& select = panel.AddComponent<SelectLevelScript>();
    select.scaler = &widgetCanvas;

    // The view between the header and the footer. Its mask cuts the rows to the page's
    // whole rows, in drawing and in taps (the pager fits it). The view itself catches the
    // taps between and on locked cells, so a drag can start there.
    Node& viewport =
        Widget(panel, "Viewport", Fill(0.f, 0.f, t::kSelectHeaderHeight, t::kSelectFooterHeight));
    Picture(viewport, nullptr, glm::vec4(0.f), true);
    const glm::vec2 gridSize = [] {
        engine::GridLayoutGroup probe;
        probe.cellSize = t::kCellSize;
        probe.spacing = t::kCellSpacing;
        probe.constraintCount = t::kSelectColumns;
        probe.padding.top = t::kGridPadTop;
        probe.padding.bottom = t::kGridPadTop;
        return probe.PreferredSize(t::kSelectRows * t::kSelectColumns);
    }();
    // The preload parks the content 3000 units down; the grid sits that far up inside it,
    // so the first row then starts at the top of the view.
    Node& content = Widget(
        viewport, "Content",
        {{0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, SelectLevelScript::kStartPosition, gridSize});
    Node& grid = Widget(
        content, "Grid",
        {{0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, -SelectLevelScript::kStartPosition, gridSize});
    engine::GridLayoutGroup& layout = grid.AddComponent<engine::GridLayoutGroup>();
    layout.cellSize = t::kCellSize;
    layout.spacing = t::kCellSpacing;
    layout.constraintCount = t::kSelectColumns;
    layout.padding.top = t::kGridPadTop;
    layout.padding.bottom = t::kGridPadTop;
    AddSelectItem& builder = grid.AddComponent<AddSelectItem>();
    builder.item = CellTemplate(art);
    builder.row = t::kSelectRows;
    builder.col = t::kSelectColumns;
    select.rec = content.GetComponent<engine::RectTransform>();
    select.addScript = &builder;

    Node& header = Widget(panel, "Header", TopStrip(t::kSelectHeaderHeight));
    Picture(header, art.plank, t::kWhite, true);
    Outline(Label(Widget(header, "Title", Middle({t::kSelectTitleX, 0.f}, t::kSelectTitleBox)),
                  "Select Level", t::kSelectTitleFontSize, t::kWhite));
    RoundButton(header, "BackButton",
                At({0.f, 0.5f}, {t::kSelectBackX, 0.f}, glm::vec2(t::kSelectBackSize)),
                art.roundBlue, art.back, [&backKey] { backKey.BackHome(); });

    Node& footer = Widget(panel, "Footer", BottomStrip(t::kSelectFooterHeight));
    Picture(footer, art.plank, t::kWhite, true);
    engine::Text& pageLabel =
        Label(Widget(footer, "Page", Bottom({0.f, t::kSelectArrowY}, t::kPageBox)), "1 / 1",
              t::kPageFontSize, t::kWhite);
    Outline(pageLabel);
    PagedScroll& pager = viewport.AddComponent<PagedScroll>();
    pager.content = select.rec;
    pager.mask = &viewport.AddComponent<engine::RectMask>();
    pager.origin = SelectLevelScript::kStartPosition;
    pager.rowPitch = t::kCellSize.y + t::kCellSpacing.y;
    pager.rowGap = t::kCellSpacing.y;
    pager.rows = t::kSelectRows;
    pager.padTop = t::kGridPadTop;
    pager.turnTime = t::kPageScrollTime;
    // The arrows zoom like the level cells; a quick second tap turns one more page.
    const auto arrow = [&](const char* name, float x, const Texture* icon, int pagesBy) -> Node& {
        Node& n =
            RoundFace(footer, name, Bottom({x, t::kSelectArrowY}, glm::vec2(t::kSelectArrowSize)),
                      art.roundOrange, icon, true);
        n.AddComponent<SelectLevelClickButton>();
        n.AddComponent<EventBindings>().onClick.push_back(
            [&pager, pagesBy] { pager.Turn(pagesBy); });
        return n;
    };
    Node& up = arrow("PageUpButton", -t::kSelectArrowX, art.up, -1);
    Node& down = arrow("PageDownButton", t::kSelectArrowX, art.down, 1);
    engine::Image* upFace = up.GetComponent<engine::Image>();
    engine::Image* upIcon = up.FindChild("Icon")->GetComponent<engine::Image>();
    engine::Image* downFace = down.GetComponent<engine::Image>();
    engine::Image* downIcon = down.FindChild("Icon")->GetComponent<engine::Image>();
    pager.onPageChanged = [&pageLabel, upFace, upIcon, downFace, downIcon](int page, int pages) {
        pageLabel.text = std::to_string(page + 1) + " / " + std::to_string(pages);
        Dim(upFace, upIcon, page == 0);
        Dim(downFace, downIcon, page == pages - 1);
    };
    pager.ShowPage(0, false);
    SelectScreen s;
    s.screen = &select;
    s.pager = &pager;
    return s;
}

// --- level banner, ads and fade

LevelShowScript& BuildLevelBanner(Node& canvasNode, const Art& art) {
    Node& n = Widget(canvasNode, "LevelBanner", Middle({0.f, 0.f}, t::kLevelBannerSize));
    Picture(n, art.ribbon, t::kBannerRibbon, false);
    LevelShowScript& banner = n.AddComponent<LevelShowScript>();
    banner.duration = t::kLevelBannerTime;
    Outline(Label(
        Widget(n, "Caption", Middle({0.f, t::kLevelBannerCaptionY}, t::kLevelBannerCaptionBox)),
        "LEVEL", t::kLevelBannerCaptionFontSize, t::kWhite));
    Node& number =
        Widget(n, "Number", Middle({0.f, t::kLevelBannerNumberY}, t::kLevelBannerNumberBox));
    banner.lvText = &Label(number, "1", t::kLevelBannerFontSize, t::kWhite);
    Outline(*banner.lvText, t::kTitleOutline);
    n.SetActive(false);  // nothing starts it; it stays folded away
    return banner;
}

struct AdWidgets {
    engine::RectTransform* strip = nullptr;
    engine::Text* stripTag = nullptr;
    engine::Text* stripText = nullptr;
    Node* card = nullptr;
    engine::RectTransform* cardRect = nullptr;
};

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

// The ads service describes what it has on screen; nothing in the renderer draws it, so
// these widgets follow it every frame: the banner strip and the interstitial card.
engine::Task FollowAds(AdWidgets ads, const engine::Canvas& canvas) {
    for (;;) {
        const float scale = canvas.ScaleFactor();
        const engine::AdsSdk::Placeholder banner = engine::AdsSdk::BannerPlaceholder();
        Node& strip = *ads.strip->node();
        if (banner.visible != strip.activeSelf()) strip.SetActive(banner.visible);
        if (banner.visible && scale > 0.f) {
            PlaceOnScreen(*ads.strip, banner.rect, scale);
            const float h = ads.strip->sizeDelta.y;
            ads.stripTag->fontSize = std::min(h * t::kAdTagFontShare, t::kAdTagFontMax);
            ads.stripText->fontSize = std::min(h * t::kAdTextFontShare, t::kAdTextFontMax);
        }
        const engine::AdsSdk::Placeholder card = engine::AdsSdk::InterstitialPlaceholder();
        if (card.visible != ads.card->activeSelf()) ads.card->SetActive(card.visible);
        if (card.visible && scale > 0.f) PlaceOnScreen(*ads.cardRect, card.rect, scale);
        co_await engine::NextFrame();
    }
}

AdWidgets BuildAds(Node& canvasNode, const Art& art) {
    AdWidgets ads;
    Node& strip = Widget(canvasNode, "AdBanner", BottomStrip(0.f));  // sized by FollowAds
    // It takes the taps on it, as the banner would, so nothing underneath gets them.
    Picture(strip, nullptr, t::kAdStripColor, true);
    ads.strip = strip.GetComponent<engine::RectTransform>();
    Node& tag =
        Widget(strip, "Tag",
               {{0.f, 0.f}, {0.f, 1.f}, {0.f, 0.5f}, {t::kAdTagX, 0.f}, {t::kAdTagWidth, 0.f}});
    ads.stripTag = &Label(tag, "Ad", t::kAdTagFontMax, t::kAdTagColor);
    Node& text = Widget(strip, "Text", Fill(t::kAdTextLeft, t::kAdTagX, 0.f, 0.f));
    ads.stripText = &Label(text, "Advertisement placeholder", t::kAdTextFontMax, t::kAdTextColor);
    ads.stripText->alignment = engine::TextAnchor::MiddleLeft;
    strip.SetActive(false);

    Node& card = Widget(canvasNode, "AdCard", Fill());
    Picture(card, nullptr, t::kAdDimColor, true);
    Node& face = Widget(card, "Face", Middle({0.f, 0.f}, {900.f, 1400.f}));
    Picture(face, nullptr, t::kAdCardColor, true);
    ads.card = &card;
    ads.cardRect = face.GetComponent<engine::RectTransform>();
    Label(Widget(face, "Tag", At({0.5f, 0.5f}, {0.f, t::kAdCardTagY}, t::kAdCardTagBox)), "Ad",
          t::kAdCardTagFontSize, t::kAdStripColor);
    engine::Text& note =
        Label(Widget(face, "Text", At({0.5f, 0.5f}, {0.f, t::kAdCardTextY}, t::kAdCardTextBox)),
              "Full-screen advertisement\nplaceholder", t::kAdCardFontSize, t::kSoftInk);
    note.wrap = true;
    // Every tap goes to the ads service while its card is up: one on the card is a click
    // on the ad, one beside it closes the card. The close mark therefore sits beside the
    // card, just off its top right corner, where a tap closes it.
    RoundFace(face, "Close",
              {{1.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f}, t::kAdCloseOffset, glm::vec2(t::kAdCloseSize)},
              art.roundSpent, art.close, false);
    card.SetActive(false);
    return ads;
}

FaderControl& BuildFader(Node& canvasNode) {
    Node& n = Widget(canvasNode, "Fader", Fill());
    engine::Image& image = Picture(n, nullptr, glm::vec4(glm::vec3(t::kFadeColor), 0.f), true);
    image.SetEnabled(false);
    FaderControl& fader = n.AddComponent<FaderControl>();
    fader.image = &image;
    fader.durationFade = t::kFadeTime;
    return fader;
}

}  // namespace

void ScreensBuilder::Build(engine::Scene& scene, MainCanvas& canvas) {
    Node& canvasNode = *canvas.node();
    engine::Canvas& widgetCanvas = *canvasNode.GetComponent<engine::Canvas>();
    const Art art;

    ListenBackButton& backKey = canvasNode.AddChild("BackKey").AddComponent<ListenBackButton>();

    // Drawn in this order, each over the ones before. The home and selection screens are
    // never up together.
    canvas.backGroundScript = &BuildHomeBackground(canvasNode, art);
    canvas.inGameScript = &BuildInGame(canvasNode, art);
    const SelectScreen select = BuildSelect(canvasNode, art, widgetCanvas, backKey);
    canvas.selectLevelScript = select.screen;
    // The way to the selection screen opens it at the page of the highest unlocked level.
    PagedScroll* pager = select.pager;
    canvas.startGameScript = &BuildHome(canvasNode, art, [pager] {
        // Wide arithmetic: the lowest stored int minus one would overflow an int.
        const int64_t row =
            (static_cast<int64_t>(Settings::GetMaxLevel()) - 1) / tuning::kSelectColumns;
        pager->ShowPage(static_cast<int>(row), false);
    });
    canvas.lostScript = &BuildLose(canvasNode, art);
    canvas.winScript = &BuildWin(canvasNode, art);
    canvas.pauseScript = &BuildPause(canvasNode, art);
    BuildLevelBanner(canvasNode, art);
    const AdWidgets adWidgets = BuildAds(canvasNode, art);
    canvas.faderScript = &BuildFader(canvasNode);

    AdsController& ads = scene.CreateNode("Ads").AddComponent<AdsController>();
    ads.appId = tuning::kAdsAppId;
    ads.bannerId = tuning::kAdsBannerId;
    ads.fullPanelId = tuning::kAdsInterstitialId;
    // The ads wrapper's node is never hidden, so the ad widgets follow the ads all the time.
    ads.StartTask(FollowAds(adWidgets, widgetCanvas));
}

}  // namespace game
