// In-game panel: counters, pictures and the forwarding of its buttons.
#include "flow/InGameScript.h"

#include <string>

#include "board/TypeAction.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Node.h"
#include "flow/FaderControl.h"
#include "flow/MainAudio.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/Message.h"
#include "flow/PauseScript.h"
#include "flow/Settings.h"
#include "level/CuberCreater.h"

namespace game {

// Keeps the panel's two limited buttons and two switches in step with what they control. Reset
// refills both counts, then passes the stored sound and music settings through the same two
// methods the switch buttons use. Find and ReNew spend a use and call the board's rules, and the
// rest forward to the pause screen or the board. The texts, images, canvas and board control must
// exist before these methods run.
void InGameScript::Reset(bool isActive) {
    findInt = kUsesPerLevel;
    renewInt = kUsesPerLevel;
    renewText->text = std::to_string(renewInt);
    findText->text = std::to_string(findInt);
    renewText->color = numberColor;
    findText->color = numberColor;
    findImage->texture = findOnTexture;
    renewImage->texture = renewOnTexture;
    SetActive(isActive);
    // Anything but 1 counts as off and is written back as 0.
    ChangeSoundTexture(Settings::GetSound() == 1);
    ChangeMusicTexture(Settings::GetMusic() == 1);
}

void InGameScript::SetActive(bool isActive) {
    node()->SetActive(isActive);
}

void InGameScript::ResetCurrentLevel(int currentLevel) {
    MainObjControl::Instant()->levelText->text =
        engine::Catalogue::Format(msg::kBoardLevel.Text(), {{"n", std::to_string(currentLevel)}});
}

void InGameScript::Find() {
    // A tap with no uses left, or while the input gate is closed, changes nothing and costs
    // nothing.
    if (findInt <= 0 || !MainState::allowButton) return;
    // Spent before the board rules are asked: a hint they refuse (the level is over)
    // still costs one.
    findInt -= 1;
    findText->text = std::to_string(findInt);
    MainObjControl::Instant()->typeAction->Find();
    // With three uses the count runs 2, 1, 0, and only the third tap changes the colour and
    // picture. They stay so until Reset.
    if (findInt == 0) {
        findText->color = kUsedUpColor;
        findImage->texture = findOffTexture;
    }
}

void InGameScript::ReNew() {
    if (renewInt <= 0 || !MainState::allowButton) return;
    // As with the hint, the use is spent before the board is asked.
    renewInt -= 1;
    renewText->text = std::to_string(renewInt);
    MainObjControl::Instant()->typeAction->ReNew();
    if (renewInt == 0) {
        renewText->color = kUsedUpColor;
        renewImage->texture = renewOffTexture;
    }
}

void InGameScript::Pause() {
    if (!MainState::allowButton) return;
    if (PauseScript* pause = MainCanvas::Main()->pauseScript) pause->PauseGame();
}

void InGameScript::PauseWhileAway() {
    awayPause_ = true;
    TakeAwayPause();
}

void InGameScript::BackFromAway() {
    TakeAwayPause();
    awayPause_ = false;
}

void InGameScript::Update() {
    TakeAwayPause();
}

// In play: the gate is open and no screen change is on its way (a restart or a try again
// would leave this level for one that comes in with its gate shut, and the pause's own
// middle step would then refuse).
void InGameScript::TakeAwayPause() {
    if (!awayPause_ || MainState::state != MainState::State::Ingame || !MainState::allowButton)
        return;
    const FaderControl* fader = MainCanvas::Main()->faderScript;
    if (fader && fader->changePending()) return;
    awayPause_ = false;
    Pause();
}

// Has no count, so it can be used as often as the gate allows.
void InGameScript::Swich() {
    if (!MainState::allowButton) return;
    MainObjControl::Instant()->cubeCreater->ResetAllTextureMat();
}

// The stored value is the current state: 1 switches off and stores 0, anything else switches on
// and stores 1.
void InGameScript::SoundClick() {
    ChangeSoundTexture(Settings::GetSound() != 1);
}

void InGameScript::MusicClick() {
    ChangeMusicTexture(Settings::GetMusic() != 1);
}

// Picture, store and player change together here. The setting is stored even when there is no
// audio player.
void InGameScript::ChangeSoundTexture(bool isOn) {
    soundImage->texture = isOn ? soundOnTexture : SoundOffTexture;
    Settings::SetSound(isOn ? 1 : 0);
    // Despite the name, true makes the sounds audible and false sets their volume to zero.
    if (MainAudio* audio = MainAudio::Main()) audio->MuteSound(isOn);
}

void InGameScript::ChangeMusicTexture(bool isOn) {
    musicImage->texture = isOn ? musicOnTexture : musicOffTexture;
    Settings::SetMusic(isOn ? 1 : 0);
    // Only the volume changes, so music that is playing runs on silently and is heard again from
    // wherever it has got to.
    if (MainAudio* audio = MainAudio::Main()) audio->MuteMusic(isOn);
}

}  // namespace game
