// The screen root: the one object through which every screen panel and the fader are reached.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class BackGroundScript;
class InGameScript;
class StartGameScript;
class WinScript;
class LostScript;
class PauseScript;
class FaderControl;
class SelectLevelScript;
class SecondGameScript;

class MainCanvas : public engine::Component {
  public:
    ~MainCanvas() override;

    static MainCanvas* Main() { return mainCanvas; }

    // Puts every panel into its rest state; with isContinue the stored level starts at
    // once, otherwise the home screen shows.
    void Reset(bool isContinue);

    BackGroundScript* backGroundScript = nullptr;
    InGameScript* inGameScript = nullptr;
    StartGameScript* startGameScript = nullptr;
    WinScript* winScript = nullptr;
    LostScript* lostScript = nullptr;
    PauseScript* pauseScript = nullptr;
    FaderControl* faderScript = nullptr;
    SelectLevelScript* selectLevelScript = nullptr;
    // Up only in a second game, over every screen until answered.
    SecondGameScript* secondGameScript = nullptr;

  protected:
    void Awake() override;
    // Scene start: the preload, then the home screen.
    void Start() override;

  private:
    static inline MainCanvas* mainCanvas = nullptr;
};

}  // namespace game
