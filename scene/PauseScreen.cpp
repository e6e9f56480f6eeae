// The pause card.
#include "scene/PauseScreen.h"

#include "flow/Message.h"
#include "flow/PauseScript.h"
#include "scene/ScreenTuning.h"

namespace game::screens {

namespace t = tuning;

// Builds a full-size panel that carries the PauseScript and a card on top of it with the caption
// and three buttons, each calling one method of that script.
PauseScript& BuildPause(Node& canvasNode, const Art& art) {
    Node& panel = Widget(canvasNode, "PausePanel", Fill());
    PauseScript& pause = panel.AddComponent<PauseScript>();
    Node& card = Card(panel, art, msg::kPaused.Text(), t::kPauseRibbon);
    Label(Widget(card, "Caption", Middle({0.f, t::kPauseCaptionTopY}, t::kCardTextBox)),
          msg::kBreather.Text(), t::kPauseCaptionFontSize, t::kSoftInk);
    // The tap handlers hold the script by reference, so it has to live as long as the buttons; it
    // sits on the panel above them.
    PillButton(card, "ResumeButton", Middle({0.f, t::kPauseResumeY}, t::kPauseResumeSize),
               art.pillGreen, art.resume, msg::kResume.Text(), t::kCardPillFontSize,
               [&pause] { pause.UnPause(); });
    // Half the step to each side: 300 * 0.5 puts the centres at -150 and 150, which leaves 130
    // units between the 170-wide buttons.
    const float x = t::kPauseRoundStep * 0.5f;
    RoundButton(card, "HomeButton", Middle({-x, t::kPauseRoundY}, glm::vec2(t::kCardRoundSize)),
                art.roundBlue, art.home, [&pause] { pause.GoHome(); });
    Caption(card, "HomeCaption", Middle({-x, t::kPauseCaptionY}, t::kCaptionBox),
            msg::kHome.Text());
    RoundButton(card, "RestartButton", Middle({x, t::kPauseRoundY}, glm::vec2(t::kCardRoundSize)),
                art.roundOrange, art.restart, [&pause] { pause.Restart(); });
    Caption(card, "RestartCaption", Middle({x, t::kPauseCaptionY}, t::kCaptionBox),
            msg::kRestart.Text());
    return pause;
}

}  // namespace game::screens
