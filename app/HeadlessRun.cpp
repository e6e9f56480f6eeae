// The headless run's configuration of the run loop: the autoplay level loop, the
// watchdog and the run's figures.
#include "app/HeadlessRun.h"

#include <chrono>
#include <cstdio>
#include <limits>

#include "app/AllocationCounter.h"
#include "app/AwayFromGame.h"
#include "app/BuildScene.h"
#include "app/DirectStart.h"
#include "board/TypeAction.h"
#include "board/bar.h"
#include "engine/render/Image.h"
#include "engine/scene/Input.h"
#include "engine/services/App.h"
#include "engine/services/Log.h"
#include "engine/store/PrefsStore.h"
#include "engine/tasks/Time.h"
#include "engine/ui/RectTransform.h"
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
#include "platform/headless/HeadlessDriver.h"

namespace game {
namespace {
// No level lasts longer than its time limit; this margin covers the entry animation, the
// final removal and the pause at the end.
constexpr double kLevelSlack = 30.0;  // s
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
        player_.emplace(options, ScreenAutoplay::Hooks{[this] { figures_.StartMeasuring(); },
                                                       [this](bool won) { OnLevelEnd(won); }});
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

void HeadlessRun::OnLevelEnd(bool won) {
    const TypeAction& rules = *MainObjControl::Instant()->typeAction;
    figures_.removals += rules.number;
    if (won) {
        ++figures_.levelsWon;
        figures_.stars.push_back(MainCanvas::Main()->winScript->numberStar);
    } else {
        ++figures_.levelsLost;
    }
    // Nothing reads what the silent device played; kept, it would grow with every sound
    // of a long run.
    backend_.audio().ClearPlays();
    if (player_->levelsPlayed() == RunFigures::kSettledLevel) {
        figures_.rssSettledKb = RunFigures::ResidentKilobytes();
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
    now.levelsPlayed = player_->levelsPlayed();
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
                       " pairs removed, " + std::to_string(player_->levelsPlayed()) +
                       " levels played)");
    stuck_ = true;
}

engine::RunDesc HeadlessRun::Describe() {
    engine::RunDesc desc;
    desc.init = [](engine::Scene& scene) { BuildScene(scene); };
    desc.input = [this](engine::Scene&) { return BeforeFrame(); };
    desc.frame = [this](engine::Scene&) { return AfterFrame(); };
    // The headless backend has no window or page to report on; life-cycle events posted to
    // the run are handled as a window's are.
    desc.event = [this](const engine::RunEvent& e) {
        HandleAwayFromGame(e);
        if (player_) player_->OnLifeEvent(e);
    };
    desc.cleanup = [this](engine::Scene&) {
        if (player_) {
            // The board rules count every shuffle of the run.
            if (MainObjControl::Instant()) {
                figures_.reshuffles = MainObjControl::Instant()->typeAction->reshuffleCount;
            }
            if (player_->levelsPlayed() < player_->levels() && !interrupted_) {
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
    if (player_) player_->Play(*loop_->router());
    if (player_ && player_->done()) return false;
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
    if (interrupted_) {
        std::string line =
            "run interrupted by a signal after " + std::to_string(figures_.frames()) + " frames";
        if (player_) {
            line += " (" + std::to_string(player_->levelsPlayed()) + " of " +
                    std::to_string(player_->levels()) + " levels played)";
        }
        // The final save's failure has its own line, and the exit code says it.
        if (!engine::PrefsStore::Current().lastSaveFailed()) line += ", after the final save";
        engine::Log::Info(line);
    }
    return exitCode_;
}

}  // namespace game
