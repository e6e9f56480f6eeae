// The in-game panel's shelf, buttons and badges.
#include "scene/InGamePanel.h"

#include "flow/InGameScript.h"
#include "scene/ScreenTuning.h"

namespace game::screens {

namespace t = tuning;

// Lays out the in-game controls and wires them both ways to one InGameScript on the panel. Taps
// reach the script through handlers that hold a reference to it; the script in turn gets plain
// pointers to the images and count texts, along with on and off textures. The buttons are built
// first, because those pointers are looked up in them.
InGameScript& BuildInGame(Node& canvasNode, const Art& art) {
    Node& panel = Widget(canvasNode, "InGamePanel", Fill());
    InGameScript& game = panel.AddComponent<InGameScript>();
    Picture(Widget(panel, "Shelf", TopStrip(t::kShelfHeight)), art.shelf, t::kWhite, true);

    // Spread over the width by fractions, so a wider screen spaces them out.
    const auto slot = [](int i) {
        // Centres each button in its own sixth of the width: slot 0 sits at 0.5 / 6, about 0.083,
        // and slot 5 at 5.5 / 6, about 0.917. The 6 is the number of slots.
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
        // Insetting only the bottom edge moves the middle of the box up by half of kBadgeTextLift.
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
    // Hint and reshuffle hand over the button's own image, the round face, while sound and music
    // hand over the image of the child called Icon. The texture pairs above follow the same split.
    game.findImage = hint.GetComponent<engine::Image>();
    game.renewImage = shuffle.GetComponent<engine::Image>();
    game.soundImage = sound.FindChild("Icon")->GetComponent<engine::Image>();
    game.musicImage = music.FindChild("Icon")->GetComponent<engine::Image>();
    game.findText = &badge(hint);
    game.renewText = &badge(shuffle);
    game.numberColor = t::kCountColor;
    return game;
}

}  // namespace game::screens
