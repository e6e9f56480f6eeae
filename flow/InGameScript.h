// The in-game panel: hint and reshuffle buttons with their remaining counts, pause, the
// face-set switch, the sound and music switches, and the board-side level label.
#pragma once

#include <glm/glm.hpp>

#include "engine/assets/Texture.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Component.h"

namespace game {

class InGameScript : public engine::Component {
  public:
    // Uses of each button per level.
    static constexpr int kUsesPerLevel = 3;
    // A used-up count is drawn in this colour instead of numberColor.
    static constexpr glm::vec4 kUsedUpColor{1.f, 0.f, 0.f, 1.f};

    // Pictures, set by the scene.
    const engine::Texture* soundOnTexture = nullptr;
    const engine::Texture* SoundOffTexture = nullptr;
    const engine::Texture* musicOnTexture = nullptr;
    const engine::Texture* musicOffTexture = nullptr;
    const engine::Texture* findOnTexture = nullptr;    // hint available
    const engine::Texture* findOffTexture = nullptr;   // hints used up
    const engine::Texture* renewOnTexture = nullptr;   // reshuffle available
    const engine::Texture* renewOffTexture = nullptr;  // reshuffles used up
    // The four buttons' images and the two counts, set by the scene.
    engine::Image* musicImage = nullptr;
    engine::Image* soundImage = nullptr;
    engine::Image* findImage = nullptr;
    engine::Image* renewImage = nullptr;
    engine::Text* findText = nullptr;
    engine::Text* renewText = nullptr;
    // The counts' colour while uses are left; scene setting.
    glm::vec4 numberColor{1.f, 1.f, 1.f, 1.f};
    int findInt = kUsesPerLevel;   // hints left in this level
    int renewInt = kUsesPerLevel;  // reshuffles left in this level

    // Every screen reset: full counts and available pictures, the panel shown or hidden,
    // and both switches brought into line with the store and the audio player.
    void Reset(bool isActive);
    void SetActive(bool isActive);
    // The board-side label: "level " and the number.
    void ResetCurrentLevel(int currentLevel);

    // Button handlers. All but the two switches wait for the input gate.
    void Find();
    void ReNew();
    void Pause();
    void Swich();
    void SoundClick();
    void MusicClick();

    // The player looked away (the window iconified, the page hidden): the level pauses
    // through Pause, at once when a level is in play, else as soon as one is: a level on
    // its way in (its fade, its entry animation) pauses when its gate opens.
    void PauseWhileAway();
    // The player is back: a pause still waiting is taken when the level has just begun to
    // run, and dropped while it is still on its way in (nothing of it ran unseen) or when
    // there is no level.
    void BackFromAway();

  protected:
    void Update() override;

  private:
    // The pause waiting for the player's absence, taken once a level is in play.
    void TakeAwayPause();

    void ChangeSoundTexture(bool isOn);
    void ChangeMusicTexture(bool isOn);

    bool awayPause_ = false;  // the player is away and the level is still to pause
};

}  // namespace game
