// Stand-alone sound switch: registration, toggling and the store write.
#include "flow/MainButton.h"

#include "flow/MainAudio.h"
#include "flow/MainState.h"
#include "flow/Settings.h"

namespace game {

MainButton::~MainButton() {
    if (mainButton == this) mainButton = nullptr;
}

void MainButton::Awake() {
    mainButton = this;
    // Set to the opposite of the stored state: the flip below lands on the stored one.
    soundOn = Settings::GetSound() != 1;
    ChangeSoundTexture();
}

void MainButton::ChangeSound() {
    if (!MainState::allowButton) return;
    ChangeSoundTexture();
}

void MainButton::UpdateSound(bool isSoundOn) {
    soundOn = !isSoundOn;
    ChangeSoundTexture();
}

void MainButton::ChangeSoundTexture() {
    const bool previous = soundOn;
    soundOn = !previous;
    if (previous) {
        soundImage->texture = SoundOffTexture;
        Settings::SetSound(0);
    } else {
        soundImage->texture = soundOnTexture;
        Settings::SetSound(1);
    }
    if (MainAudio* audio = MainAudio::Main()) audio->MuteSound(soundOn);
}

}  // namespace game
