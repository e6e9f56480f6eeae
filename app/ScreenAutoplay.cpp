// The built-in player's walk through the screens and levels.
#include "app/ScreenAutoplay.h"

#include <optional>

#include "app/DirectStart.h"
#include "board/TypeAction.h"
#include "engine/render/Image.h"
#include "engine/scene/Input.h"
#include "engine/tasks/Time.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "flow/FaderControl.h"
#include "flow/ItemUnit.h"
#include "flow/LostScript.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/PauseScript.h"
#include "flow/SelectLevelScript.h"
#include "flow/Settings.h"
#include "flow/StartGameScript.h"
#include "flow/WinScript.h"

namespace game {
namespace {
// A finished level stays on screen this long before the player goes on, as a person would.
constexpr double kLevelEndPause = 1.0;  // s
// Seconds between two taps on the screens' buttons.
constexpr double kScreenTapPause = 0.6;

// Reaching winValue exactly is already a win: with a winValue of 30, 30 wins and 29 does not. Play
// checks MainObjControl::Instant() before it gets here; a new caller must do the same.
bool Won() {
    const TypeAction& rules = *MainObjControl::Instant()->typeAction;
    return rules.number >= rules.winValue;
}

// A person waits for a fade to clear before tapping again.
bool Covered(const MainCanvas& canvas) {
    return canvas.faderScript && canvas.faderScript->image && canvas.faderScript->image->enabled();
}

}  // namespace

// Without a seed the player gets 1 rather than a random value, so two unseeded runs begin alike;
// without a level count, one level is played.
ScreenAutoplay::ScreenAutoplay(const CommandLine::Options& options, Hooks hooks)
    : options_(options),
      hooks_(std::move(hooks)),
      player_(options.seed.value_or(1)),
      levels_(options.levels.value_or(1)) {}

void ScreenAutoplay::StartFirstLevel() {
    DirectStart::Level(options_.startLevel);
    levelStarted_ = true;
    if (hooks_.firstLevel) hooks_.firstLevel();
}

// Play calls this while levelOver_ is still false, so the many frames spent in GameOver count as
// one end. The count goes up before the hook, which therefore finds this level included in
// levelsPlayed(). An end at 12.0 s lets the next level begin from 13.0 s.
void ScreenAutoplay::OnLevelEnd() {
    ++levelsPlayed_;
    if (hooks_.levelEnded) hooks_.levelEnded(Won());
    levelOver_ = true;
    nextLevelAt_ = engine::Time::realtimeSinceStartup() + kLevelEndPause;
}

void ScreenAutoplay::TapOnScreen(engine::Node& node) {
    const std::optional<glm::vec2> px = engine::PointerRouter::ScreenPointOf(*node.scene(), node);
    if (!px) return;
    router_->Press(*px);
    router_->Release(*px);
}

void ScreenAutoplay::PlayThroughScreens(double now) {
    MainCanvas& canvas = *MainCanvas::Main();
    if (Covered(canvas) || now < nextScreenTapAt_) return;
    engine::Node* target = nullptr;
    switch (MainState::state) {
        case MainState::State::Home:
            target = canvas.startGameScript->node()->FindActive("PlayButton");
            break;
        case MainState::State::Select: {
            const auto& cells = canvas.selectLevelScript->listUnit;
            const int level = Settings::PlayableLevel(Settings::GetMaxLevel());
            // Level numbers start at 1 and the list at 0, so level 7 is cells[6]. A level beyond
            // the list leaves target null and nothing is tapped.
            if (level <= static_cast<int>(cells.size())) {
                target = cells[static_cast<std::size_t>(level - 1)]->node();
            }
            break;
        }
        case MainState::State::GameOver:
            // Once the last level asked for is over, the result screen is left standing:
            // levelOver_ stays true, which done() needs.
            if (!levelOver_ || levelsPlayed_ >= levels_) break;
            if (Won()) {
                if (canvas.winScript->allowButton) {
                    target = canvas.winScript->node()->FindActive("ContinueButton");
                }
            } else {
                target = canvas.lostScript->node()->FindActive("TryAgainButton");
            }
            break;
        default:
            break;
    }
    // No target leaves nextScreenTapAt_ as it was, so a button that is not ready yet is looked for
    // again next frame.
    if (!target) return;
    TapOnScreen(*target);
    nextScreenTapAt_ = now + kScreenTapPause;
}

void ScreenAutoplay::OnLifeEvent(const engine::RunEvent& e) {
    switch (e.kind) {
        case engine::LifeEvent::Iconified:
        case engine::LifeEvent::Hidden:
            inView_ = false;
            return;
        case engine::LifeEvent::Restored:
        case engine::LifeEvent::Visible:
            inView_ = true;
            // Back at the game, a person takes in the screen before tapping.
            nextScreenTapAt_ = engine::Time::realtimeSinceStartup() + kScreenTapPause;
            return;
        case engine::LifeEvent::Resized:
        case engine::LifeEvent::QuitRequested:
            return;
    }
}

bool ScreenAutoplay::ResumeIfPaused(double now) {
    MainCanvas& canvas = *MainCanvas::Main();
    engine::Node* pause = canvas.pauseScript ? canvas.pauseScript->node() : nullptr;
    if (!pause || !pause->activeInHierarchy()) return false;
    // Still true when it is too early to tap, so that the caller does not go on to tap tiles under
    // the pause screen. After a return to view at 20.0 s the Resume tap comes at 20.6 s or later.
    if (Covered(canvas) || now < nextScreenTapAt_) return true;
    if (engine::Node* resume = pause->FindActive("ResumeButton")) {
        TapOnScreen(*resume);
        nextScreenTapAt_ = now + kScreenTapPause;
    }
    return true;
}

void ScreenAutoplay::Play(engine::PointerRouter& router) {
    router_ = &router;
    // Nobody taps a game they cannot see.
    if (!MainCanvas::Main() || !MainObjControl::Instant() || !inView_) return;
    const double now = engine::Time::realtimeSinceStartup();
    // Without a start level the player taps its way through the screens; with one, the first level
    // is started directly and the later ones through the win and lost scripts.
    if (!options_.startLevel) {
        if (!levelStarted_ && engine::Time::frameCount() >= 1) {
            levelStarted_ = true;
            if (hooks_.firstLevel) hooks_.firstLevel();
        }
        if (!levelStarted_) return;
        if (!levelOver_ && MainState::state == MainState::State::GameOver) OnLevelEnd();
        if (levelOver_ && MainState::state == MainState::State::Ingame) {
            levelOver_ = false;  // the next level is on
            player_.Forget();
        }
        if (MainState::state != MainState::State::Ingame) {
            // Before the first level ends levelOver_ is false and the screens are tapped at once;
            // after a level its result first stays up until nextLevelAt_.
            if (!levelOver_ || now >= nextLevelAt_) PlayThroughScreens(now);
            return;
        }
        if (ResumeIfPaused(now)) return;
        if (engine::Node* tile = player_.NextTap(now)) TapOnScreen(*tile);
        return;
    }
    if (!levelStarted_) {
        // The first frame runs the scene start (preload, home screen).
        if (engine::Time::frameCount() >= 1) StartFirstLevel();
        return;
    }
    if (!levelOver_ && MainState::state == MainState::State::GameOver) OnLevelEnd();
    if (levelOver_) {
        if (now < nextLevelAt_ || levelsPlayed_ >= levels_) return;
        if (Won()) {
            MainCanvas::Main()->winScript->MidleContinue();
        } else {
            MainCanvas::Main()->lostScript->MidleTryAgain();
        }
        player_.Forget();
        // Cleared at once, not when play is seen to begin: the continue or try again call must
        // have taken the state off GameOver by the next Play, or the same end would be counted
        // twice.
        levelOver_ = false;
        return;
    }
    if (ResumeIfPaused(now)) return;
    if (engine::Node* target = player_.NextTap(now)) {
        // A widget is tapped through the router at its screen point; a board tile is queued by its
        // node, Down before Up, without working out where it shows.
        if (target->GetComponent<engine::RectTransform>()) {
            TapOnScreen(*target);  // the hint or reshuffle button
        } else {
            engine::Input::QueuePointer(engine::PointerPhase::Down, target);
            engine::Input::QueuePointer(engine::PointerPhase::Up, target);
        }
    }
}

}  // namespace game
