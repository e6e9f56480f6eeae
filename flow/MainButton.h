// A stand-alone sound switch that shares the stored "sound" setting with the in-game panel.
// It reads the store only when it is created; changes made on the panel reach its picture
// at the next launch.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/render/Image.h"
#include "engine/scene/Component.h"

namespace game {

class MainButton : public engine::Component {
  public:
    ~MainButton() override;

    static MainButton* Main() { return mainButton; }

    // Pictures and image, set by the scene.
    const engine::Texture* soundOnTexture = nullptr;
    const engine::Texture* SoundOffTexture = nullptr;
    engine::Image* soundImage = nullptr;
    // True when sound is on, after every picture change.
    bool soundOn = false;

    // The button handler: toggles sound while the input gate is open.
    void ChangeSound();
    // Sets the switch, the store and the effects volume to the given state.
    void UpdateSound(bool isSoundOn);

  protected:
    // Registers, then shows the stored state (and writes it back as 0 or 1). The audio
    // player must have been created before this component.
    void Awake() override;

  private:
    // Flips soundOn and applies the new state everywhere.
    void ChangeSoundTexture();

    static inline MainButton* mainButton = nullptr;
};

}  // namespace game
