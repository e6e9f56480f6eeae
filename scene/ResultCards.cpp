// The win and lose cards.
#include "scene/ResultCards.h"

#include <string>

#include "engine/ui/RectTransform.h"
#include "flow/LostScript.h"
#include "flow/Message.h"
#include "flow/StarControl.h"
#include "flow/WinScript.h"
#include "scene/ScreenTuning.h"
#include "widgets/UIShaker.h"

namespace game::screens {

namespace t = tuning;

namespace {

// Builds the win and lose screens on a shared base. BuildResultCard makes the panel, its script
// and the card, and wires the card's rectangle and level label into the script; this struct hands
// both back by reference. BuildWin then adds three star slots and BuildLose a shaking clock, and
// each adds a home button and a pulsing pill that call the script. The Script type needs the
// fields rec and lvText.
template <typename Script>
struct ResultCard {
    Script& script;
    Node& card;
};

// A result screen's panel with its script, and the card the script slides in, with the
// level on it.
template <typename Script>
ResultCard<Script> BuildResultCard(Node& canvasNode, const Art& art, const std::string& panelName,
                                   const std::string& title, glm::vec4 ribbonColor) {
    Node& panel = Widget(canvasNode, panelName, Fill());
    Script& script = panel.AddComponent<Script>();
    Node& card = Card(panel, art, title, ribbonColor);
    // The script gets the card's rectangle and not the panel's, so the slide moves the card while
    // the panel stays put.
    script.rec = card.GetComponent<engine::RectTransform>();
    // Level 1 fills the text until the script writes another one through lvText.
    script.lvText = &Label(Widget(card, "Level", Middle({0.f, t::kCardLevelY}, t::kCardTextBox)),
                           engine::Catalogue::Format(msg::kCardLevel.Text(), {{"n", "1"}}),
                           t::kCardLevelFontSize, t::kInk);
    return {script, card};
}

}  // namespace

WinScript& BuildWin(Node& canvasNode, const Art& art) {
    const ResultCard<WinScript> result = BuildResultCard<WinScript>(
        canvasNode, art, "WinPanel", msg::kWellDone.Text(), t::kWinRibbon);
    WinScript& win = result.script;
    Node& card = result.card;

    // Addresses of the script's three fields, so the loop can set each one by index.
    StarControl** stars[] = {&win.star1, &win.star2, &win.star3};
    for (int i = 0; i < 3; ++i) {
        const bool middle = i == 1;
        const float side = middle ? t::kStarMiddle : t::kStarSide;
        // Counts from the middle: i = 0, 1, 2 gives x = -230, 0, 230, with y = 40, 80, 40 as the
        // middle star is lifted.
        const float x = (static_cast<float>(i) - 1.f) * t::kStarStep;
        const float y = t::kStarRowY + (middle ? t::kStarMiddleLift : 0.f);
        Node& slot = Widget(card, "Star" + std::to_string(i + 1), Middle({x, y}, glm::vec2(side)));
        Picture(slot, art.starEmpty, t::kWhite, false);
        StarControl& control = slot.AddComponent<StarControl>();
        // Groups glow and face under one node, so one switch shows or hides both while the empty
        // star in the slot stays visible.
        Node& star = Widget(slot, "Star", Fill());
        // The glow comes and goes with its star and grows with it.
        Picture(Widget(star, "Glow", Middle({0.f, 0.f}, glm::vec2(side * t::kStarGlowShare))),
                art.glow, t::kStarGlowColor, false);
        Node& face = Widget(star, "Face", Fill());
        Picture(face, art.starGold, t::kWhite, false);
        // On the face alone, so the glow behind it does not rock along.
        UIShaker& rock = face.AddComponent<UIShaker>();
        // Each star starts 0.2 s after its left neighbour: 1.0, 1.2 and 1.4 s.
        rock.preDelay = t::kStarWobbleDelay + t::kStarWobbleStagger * static_cast<float>(i);
        rock.duration = t::kStarWobbleTime;
        rock.delay = t::kStarWobbleRest;
        rock.fromAngle = t::kStarWobbleAngle;
        rock.toAngle = -t::kStarWobbleAngle;
        // The gold star starts hidden; the control gets its node through starObj.
        star.SetActive(false);
        control.starObj = &star;
        *stars[i] = &control;
    }

    RoundButton(card, "HomeButton",
                Middle({t::kCardRoundX, t::kCardButtonY}, glm::vec2(t::kCardRoundSize)),
                art.roundBlue, art.home, [&win] { win.HomeButton(); });
    // The pulsing holder takes the place on the card and the button sits at its centre, so the
    // button's own offset is zero.
    PillButton(
        Pulsing(card, "ContinuePulse", Middle({t::kCardPillX, t::kCardButtonY}, t::kCardPillSize)),
        "ContinueButton", Middle({0.f, 0.f}, t::kCardPillSize), art.pillGreen, art.next,
        msg::kNext.Text(), t::kCardPillFontSize, [&win] { win.ContinueButton(); });
    return win;
}

LostScript& BuildLose(Node& canvasNode, const Art& art) {
    const ResultCard<LostScript> result = BuildResultCard<LostScript>(
        canvasNode, art, "LostPanel", msg::kTimesUp.Text(), t::kLoseRibbon);
    LostScript& lost = result.script;
    Node& card = result.card;
    Node& clock =
        Widget(card, "Clock", Middle({0.f, t::kLoseClockY}, glm::vec2(t::kLoseClockSize)));
    // Tinted with the ribbon's colour to match the card's title.
    Picture(clock, art.timer, t::kLoseRibbon, false);
    UIShaker& shake = clock.AddComponent<UIShaker>();
    shake.preDelay = t::kClockShakeDelay;
    shake.duration = t::kClockShakeTime;
    shake.delay = t::kClockShakeRest;
    shake.fromAngle = t::kClockShakeAngle;
    shake.toAngle = -t::kClockShakeAngle;

    // Same places as on the win card: the round button spans -340 to -170 and the pill -135 to
    // 345, so they stay 35 units apart.
    RoundButton(card, "HomeButton",
                Middle({t::kCardRoundX, t::kCardButtonY}, glm::vec2(t::kCardRoundSize)),
                art.roundBlue, art.home, [&lost] { lost.HomeButton(); });
    PillButton(
        Pulsing(card, "TryAgainPulse", Middle({t::kCardPillX, t::kCardButtonY}, t::kCardPillSize)),
        "TryAgainButton", Middle({0.f, 0.f}, t::kCardPillSize), art.pillOrange, art.restart,
        msg::kRetry.Text(), t::kCardPillFontSize, [&lost] { lost.TryAgainButton(); });
    return lost;
}

}  // namespace game::screens
