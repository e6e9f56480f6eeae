// The card a second game shows while another running game owns the stored progress: the
// player learns that nothing here will be saved, and quits or plays on in memory.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class SecondGameScript : public engine::Component {
  public:
    // Puts the card up over whatever screen is showing.
    void Show();
    // Ends the game, as Exit on the home screen does.
    void Quit();
    // Takes the card down; the game plays on, keeping its progress in memory.
    void PlayAnyway();
    bool shown() const;
};

}  // namespace game
