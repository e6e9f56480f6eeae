// The home background, the title and the home screen's buttons.
#include "scene/HomeScreen.h"

#include <string>

#include "flow/BackGroundScript.h"
#include "flow/Message.h"
#include "flow/StartGameScript.h"
#include "scene/ScreenTuning.h"
#include "widgets/UIShaker.h"
#include "widgets/UISpread.h"

namespace game::screens {

namespace t = tuning;

// Builds the home screen out of widgets under the canvas node, in two independent parts: a
// full-screen background, and a panel holding the title, the play and continue buttons and a row
// of captioned round buttons. The panel's StartGameScript is created before its buttons because
// every tap callback captures it by reference, so it must live as long as they can be tapped. Each
// builder returns its component by reference for the caller to use.
BackGroundScript& BuildHomeBackground(Node& canvasNode, const Art& art) {
    Node& n = Widget(canvasNode, "HomeBackground", Fill());
    // Opaque and tap-catching: the board and the timer bar stay out of sight and out of reach.
    Picture(n, art.homeBackground, t::kWhite, true);
    return n.AddComponent<BackGroundScript>();
}

namespace {

void BuildTitle(Node& home, const Art& art) {
    Node& title = Widget(home, "Title", Fill());
    // A row of critters wobbling one after the other, like tiles waiting to be matched.
    for (int i = 0; i < 5; ++i) {
        // Subtracting 2 centres the five critters: i = 0 gives -2 steps, i = 2 gives 0 and i = 4
        // gives +2. A different count needs a different offset.
        const float x = (static_cast<float>(i) - 2.f) * t::kTitleCritterStep;
        const float y = t::kTitleCritterY + (i % 2 == 0 ? 0.f : t::kTitleCritterLift);
        Node& critter = Widget(title, "Critter" + std::to_string(i + 1),
                               Top({x, y}, glm::vec2(t::kTitleCritterSize)));
        Picture(critter, art.critters[i], t::kWhite, false);
        UIShaker& wobble = critter.AddComponent<UIShaker>();
        // Each critter starts one stagger later than its left neighbour; the third (i = 2) waits
        // the first delay plus two staggers.
        wobble.preDelay = t::kCritterFirstDelay + t::kCritterStagger * static_cast<float>(i);
        wobble.duration = t::kCritterWobble;
        wobble.delay = t::kCritterRest;
        // Neighbours start tilted to opposite sides, and each swings to the mirror of its own
        // start angle.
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

}  // namespace

StartGameScript& BuildHome(Node& canvasNode, const Art& art,
                           const std::function<void()>& beforePlay) {
    Node& home = Widget(canvasNode, "HomePanel", Fill());
    StartGameScript& start = home.AddComponent<StartGameScript>();
    BuildTitle(home, art);

    // The play button breathes. The breathing lives on a node of its own: the button's
    // tap zoom owns the button's scale.
    Node& pulse = Widget(home, "PlayPulse", Middle({0.f, t::kPlayY}, t::kPlaySize));
    // Both opacities are 1, so only the scale changes.
    UISpread& breathe = pulse.AddComponent<UISpread>();
    breathe.Duration = t::kPlayPulseTime;
    breathe.fromScale = 1.f;
    breathe.toScale = t::kPlayPulseScale;
    breathe.fromOpacity = 1.f;
    breathe.toOpacity = 1.f;
    breathe.repeating = true;
    // The callback copies beforePlay, since the caller's function object may be gone by the time
    // of a tap. It runs ahead of StartPlayGame and must not be empty, or calling it throws
    // std::bad_function_call.
    PillButton(pulse, "PlayButton", Middle({0.f, 0.f}, t::kPlaySize), art.pillGreen, art.resume,
               msg::kPlay.Text(), t::kPlayFontSize, [&start, beforePlay] {
                   beforePlay();
                   start.StartPlayGame();
               });

    PillButton(home, "ContinueButton", Middle({0.f, t::kContinueY}, t::kContinueSize),
               art.pillOrange, art.next, msg::kContinue.Text(), t::kContinueFontSize,
               [&start] { start.ContinueClick(); });

    struct Extra {
        const char* name;
        std::string caption;
        const Texture* face;
        const Texture* icon;
        std::function<void()> onClick;
    };
    // Table order is screen order, left to right.
    const Extra extras[] = {
        {"RateButton", msg::kRate.Text(), art.roundYellow, art.star,
         [&start] { start.RateClick(); }},
        {"MoreButton", msg::kMore.Text(), art.roundBlue, art.more, [&start] { start.MoreClick(); }},
        {"ExitButton", msg::kExit.Text(), art.roundPink, art.exit, [&start] { start.ExitClick(); }},
    };
    for (int i = 0; i < 3; ++i) {
        const Extra& e = extras[i];
        // Gives -1, 0 and +1 steps, so the middle button is centred.
        const float x = (static_cast<float>(i) - 1.f) * t::kHomeRoundStep;
        RoundButton(home, e.name, Bottom({x, t::kHomeRoundY}, glm::vec2(t::kHomeRoundSize)), e.face,
                    e.icon, e.onClick);
        // The caption hangs on the panel, not on the button, so scaling the button leaves it
        // alone; sharing x keeps the two aligned.
        Caption(home, std::string(e.name) + "Caption",
                Bottom({x, t::kHomeCaptionY}, t::kCaptionBox), e.caption);
    }
    return start;
}

}  // namespace game::screens
