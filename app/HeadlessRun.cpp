// The headless run's configuration of the run loop: the autoplay level loop, the
// watchdog and the run's figures.
#include "app/HeadlessRun.h"

#include <chrono>
#include <cstdio>
#include <limits>

#include "app/AllocationCounter.h"
#include "app/BuildScene.h"
#include "app/DirectStart.h"
#include "board/TypeAction.h"
#include "board/bar.h"
#include "flow/FaderControl.h"
#include "flow/ItemUnit.h"
#include "flow/LostScript.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/SelectLevelScript.h"
#include "flow/Settings.h"
#include "flow/StartGameScript.h"
#include "flow/WinScript.h"
#include "platform/App.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/RectTransform.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessDriver.h"

namespace game {
namespace {
// A finished level stays on screen this long before the player goes on, as a person would.
constexpr double kLevelEndPause = 1.0;  // s
// No level lasts longer than its time limit; this margin covers the entry animation, the
// final removal and the pause at the end.
constexpr double kLevelSlack = 30.0;  // s
// Seconds between two taps on the screens' buttons.
constexpr double kScreenTapPause = 0.6;
// The player taps every second or so and each tap selects, removes, or moves on to another
// screen; this long without any of that is a game that no longer answers.
constexpr double kStuckAfter = 60.0;  // s of real time
}  // namespace

HeadlessRun::HeadlessRun(const CommandLine::Options& options)
    : options_(options), frameLimit_(std::numeric_limits<uint64_t>::max()) {
    engine::App::SetScreen({options.width, options.height});
    if (!options.screenshotPath.empty()) {
        engine::Log::Info("a headless run draws no frames; --screenshot is ignored");
    }
    if (options.autoplay) {
        player_.emplace(options.seed.value_or(1));
        const int levels = options.levels.value_or(1);
        const double worstLevel = StartGameScript::GetTime(1.f) + kLevelSlack;
        if (!options.frames) frameLimit_ = static_cast<uint64_t>(levels * worstLevel * 60.0);
    } else if (!options.frames) {
        frameLimit_ = kDefaultFrames;
    }
    if (options.frames) frameLimit_ = static_cast<uint64_t>(*options.frames);
    loop_.emplace(backend_, Describe());
    loop_->Start();
}

HeadlessRun::~HeadlessRun() {
    Finish();
}

void HeadlessRun::StartFirstLevel() {
    DirectStart::Level(options_.startLevel);
    levelStarted_ = true;
    figures_.StartMeasuring();
}

void HeadlessRun::OnLevelEnd() {
    const TypeAction& rules = *MainObjControl::Instant()->typeAction;
    figures_.removals += rules.number;
    if (rules.number >= rules.winValue) {
        ++figures_.levelsWon;
        figures_.stars.push_back(MainCanvas::Main()->winScript->numberStar);
    } else {
        ++figures_.levelsLost;
    }
    ++levelsPlayed_;
    // Nothing reads what the silent device played; kept, it would grow with every sound
    // of a long run.
    backend_.audio().ClearPlays();
    if (levelsPlayed_ == RunFigures::kSettledLevel) {
        figures_.rssSettledKb = RunFigures::ResidentKilobytes();
    }
    levelOver_ = true;
    nextLevelAt_ = engine::Time::realtimeSinceStartup() + kLevelEndPause;
}

void HeadlessRun::TapOnScreen(engine::Node& node) {
    const std::optional<glm::vec2> px = engine::HeadlessDriver(*loop_->scene()).ScreenPointOf(node);
    if (!px) return;
    loop_->router()->Press(*px);
    loop_->router()->Release(*px);
}

void HeadlessRun::PlayThroughScreens(double now) {
    MainCanvas& canvas = *MainCanvas::Main();
    // A person waits for a fade to clear before tapping again.
    if (canvas.faderScript && canvas.faderScript->image && canvas.faderScript->image->enabled()) {
        return;
    }
    if (now < nextScreenTapAt_) return;
    engine::Node* target = nullptr;
    switch (MainState::state) {
        case MainState::State::Home:
            target = canvas.startGameScript->node()->FindActive("PlayButton");
            break;
        case MainState::State::Select: {
            const auto& cells = canvas.selectLevelScript->listUnit;
            const int level = Settings::GetMaxLevel();
            if (level >= 1 && level <= static_cast<int>(cells.size())) {
                target = cells[static_cast<std::size_t>(level - 1)]->node();
            }
            break;
        }
        case MainState::State::GameOver:
            if (!levelOver_ || levelsPlayed_ >= options_.levels.value_or(1)) break;
            if (MainObjControl::Instant()->typeAction->number >=
                MainObjControl::Instant()->typeAction->winValue) {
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
    if (!target) return;
    TapOnScreen(*target);
    nextScreenTapAt_ = now + kScreenTapPause;
}

void HeadlessRun::Play() {
    if (!MainCanvas::Main() || !MainObjControl::Instant()) return;
    const double now = engine::Time::realtimeSinceStartup();
    if (!options_.startLevel) {
        if (!levelStarted_ && engine::Time::frameCount() >= 1) {
            levelStarted_ = true;
            figures_.StartMeasuring();
        }
        if (!levelStarted_) return;
        if (!levelOver_ && MainState::state == MainState::State::GameOver) OnLevelEnd();
        if (levelOver_ && MainState::state == MainState::State::Ingame) {
            levelOver_ = false;  // the next level is on
            player_->Forget();
        }
        if (MainState::state != MainState::State::Ingame) {
            if (!levelOver_ || now >= nextLevelAt_) PlayThroughScreens(now);
            return;
        }
        if (engine::Node* tile = player_->NextTap(now)) TapOnScreen(*tile);
        return;
    }
    if (!levelStarted_) {
        // The first frame runs the scene start (preload, home screen).
        if (engine::Time::frameCount() >= 1) StartFirstLevel();
        return;
    }
    if (!levelOver_ && MainState::state == MainState::State::GameOver) OnLevelEnd();
    if (levelOver_) {
        if (now < nextLevelAt_ || levelsPlayed_ >= options_.levels.value_or(1)) return;
        const bool won = MainObjControl::Instant()->typeAction->number >=
                         MainObjControl::Instant()->typeAction->winValue;
        if (won) {
            MainCanvas::Main()->winScript->MidleContinue();
        } else {
            MainCanvas::Main()->lostScript->MidleTryAgain();
        }
        player_->Forget();
        levelOver_ = false;
        return;
    }
    if (engine::Node* target = player_->NextTap(now)) {
        if (target->GetComponent<engine::RectTransform>()) {
            TapOnScreen(*target);  // the hint or reshuffle button
        } else {
            engine::Input::QueuePointer(engine::PointerPhase::Down, target);
            engine::Input::QueuePointer(engine::PointerPhase::Up, target);
        }
    }
}

void HeadlessRun::Watch() {
    MainCanvas* canvas = MainCanvas::Main();
    MainObjControl* board = MainObjControl::Instant();
    if (!canvas || !board) return;
    const TypeAction& rules = *board->typeAction;
    Progress now;
    now.state = static_cast<int>(MainState::state);
    now.paused = rules.isPause;
    now.fading =
        canvas->faderScript && canvas->faderScript->image && canvas->faderScript->image->enabled();
    now.level = Settings::GetLevel();
    now.removed = rules.number;
    now.reshuffles = rules.reshuffleCount;
    now.selected = rules.pos1 ? rules.pos1->R * rules.col + rules.pos1->C : -1;
    now.levelsPlayed = levelsPlayed_;
    const double t = engine::Time::realtimeSinceStartup();
    if (!(now == progress_)) {
        progress_ = now;
        progressAt_ = t;
        return;
    }
    if (t - progressAt_ < kStuckAfter) return;
    engine::Log::Error("autoplay stuck: nothing changed for " + std::to_string(kStuckAfter) +
                       " s (state " + std::to_string(now.state) + ", level " +
                       std::to_string(now.level) + ", " + std::to_string(now.removed) +
                       " pairs removed, " + std::to_string(levelsPlayed_) + " levels played)");
    stuck_ = true;
}

engine::RunDesc HeadlessRun::Describe() {
    engine::RunDesc desc;
    desc.init = [](engine::Scene& scene) { BuildScene(scene); };
    desc.input = [this](engine::Scene&) { return BeforeFrame(); };
    desc.frame = [this](engine::Scene&) { return AfterFrame(); };
    desc.cleanup = [this](engine::Scene&) {
        if (player_) {
            // The board rules count every shuffle of the run.
            if (MainObjControl::Instant()) {
                figures_.reshuffles = MainObjControl::Instant()->typeAction->reshuffleCount;
            }
            if (levelsPlayed_ < options_.levels.value_or(1)) {
                engine::Log::Error("autoplay stopped before its levels were played");
                exitCode_ = 1;
            }
        }
        figures_.rssEndKb = RunFigures::ResidentKilobytes();
        std::printf("%s\n", figures_.Json().c_str());
        std::fflush(stdout);
    };
    return desc;
}

bool HeadlessRun::BeforeFrame() {
    if (player_) Play();
    if (player_ && levelsPlayed_ >= options_.levels.value_or(1) && levelOver_) return false;
    // Only the scene's frame lies between here and AfterFrame.
    wasInPlay_ = MainState::state == MainState::State::Ingame;
    allocationsBefore_ = AllocationCounter::count();
    frameStart_ = std::chrono::steady_clock::now();
    return true;
}

bool HeadlessRun::AfterFrame() {
    const auto end = std::chrono::steady_clock::now();
    const bool inPlay = wasInPlay_ && MainState::state == MainState::State::Ingame;
    figures_.AddFrame(std::chrono::duration<double, std::micro>(end - frameStart_).count(), inPlay,
                      AllocationCounter::count() - allocationsBefore_);
    if (player_) Watch();
    return !stuck_ && figures_.frames() < frameLimit_;
}

bool HeadlessRun::RunOneFrame() {
    if (finished_ || stuck_ || figures_.frames() >= frameLimit_) return false;
    return loop_->RunOneFrame();
}

int HeadlessRun::Finish() {
    if (finished_) return exitCode_;
    finished_ = true;
    loop_->Finish();
    return exitCode_;
}

}  // namespace game
