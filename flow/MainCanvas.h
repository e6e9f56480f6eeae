// The screen root: the one object through which every screen panel and the fader are reached.
#pragma once

#include "platform/Component.h"

namespace game {

class BackGroundScript;
class InGameScript;
class StartGameScript;
class WinScript;
class LostScript;
class PauseScript;
class FaderControl;
class SelectLevelScript;

class MainCanvas : public engine::Component {
  public:
    ~MainCanvas() override;

    static MainCanvas* Main() { return mainCanvas; }

    BackGroundScript* backGroundScript = nullptr;
    InGameScript* inGameScript = nullptr;
    StartGameScript* startGameScript = nullptr;
    WinScript* winScript = nullptr;
    LostScript* lostScript = nullptr;
    PauseScript* pauseScript = nullptr;
    FaderControl* faderScript = nullptr;
    SelectLevelScript* selectLevelScript = nullptr;

  protected:
    void Awake() override;

  private:
    static inline MainCanvas* mainCanvas = nullptr;
};

}  // namespace game
