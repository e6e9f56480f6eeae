// The second game's card: two short lines, play anyway and quit.
#include "scene/SecondGameCard.h"

#include "flow/Message.h"
#include "flow/SecondGameScript.h"
#include "scene/ScreenTuning.h"

namespace game::screens {

namespace t = tuning;

SecondGameScript& BuildSecondGame(Node& canvasNode, const Art& art) {
    Node& panel = Widget(canvasNode, "SecondGamePanel", Fill());
    SecondGameScript& second = panel.AddComponent<SecondGameScript>();
    Node& card = Card(panel, art, msg::kAlreadyPlaying.Text(), t::kSecondGameRibbon);
    Label(Widget(card, "Caption", Middle({0.f, t::kSecondGameCaptionY}, t::kCardTextBox)),
          msg::kAnotherGame.Text(), t::kSecondGameFontSize, t::kInk);
    Label(Widget(card, "Note", Middle({0.f, t::kSecondGameNoteY}, t::kCardTextBox)),
          msg::kNotSaved.Text(), t::kSecondGameFontSize, t::kSoftInk);
    // Playing on is the first choice, above: the ring starts on it, as on the other cards.
    PillButton(card, "PlayAnywayButton", Middle({0.f, t::kSecondGamePlayY}, t::kSecondGamePillSize),
               art.pillGreen, art.resume, msg::kPlayAnyway.Text(), t::kSecondGamePillFontSize,
               [&second] { second.PlayAnyway(); });
    PillButton(card, "QuitButton", Middle({0.f, t::kSecondGameQuitY}, t::kSecondGamePillSize),
               art.pillOrange, art.exit, msg::kQuit.Text(), t::kSecondGamePillFontSize,
               [&second] { second.Quit(); });
    panel.SetActive(false);
    return second;
}

}  // namespace game::screens
