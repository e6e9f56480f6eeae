// Google Benchmark case for one headless frame of a level in play: the game's real scene on
// the null backends, stepped at 1/60 s while the built-in player taps pairs through the
// tile colliders, the way `--headless --autoplay` plays. Each iteration is one whole frame.
// The first level is played through untimed, so the pools, caches and first-use storage
// of play are warm; a level that ends is followed at once by the next one, that switch
// untimed. Heap allocations of the timed frames are reported as allocs_per_frame (target 0).
#include <benchmark/benchmark.h>

#include "app/Autoplayer.h"
#include "app/BuildScene.h"
#include "app/DirectStart.h"
#include "bench/AllocCounter.h"
#include "board/TypeAction.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/scene/Input.h"
#include "engine/scene/Scene.h"
#include "engine/services/App.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/tasks/Time.h"
#include "flow/LostScript.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/WinScript.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

using game::MainState;

class PlayedLevel {
  public:
    PlayedLevel() : player_(1) {
        engine::PrefsStore::Install(&prefs_);
        engine::AudioDevice::Install(&audio_);
        engine::App::SetScreen({540, 960});
        scene_ = std::make_unique<engine::Scene>();
        game::BuildScene(*scene_);
        scene_->Awaken();
        Frame();  // the scene start: preload and the home screen
        game::DirectStart::Level(1);
    }
    ~PlayedLevel() {
        scene_.reset();
        engine::AudioDevice::Install(nullptr);
        engine::PrefsStore::Install(nullptr);
    }
    PlayedLevel(const PlayedLevel&) = delete;
    PlayedLevel& operator=(const PlayedLevel&) = delete;

    // One frame with the player's tap, if it has one now.
    void Frame() {
        if (engine::Node* tile = player_.NextTap(engine::Time::realtimeSinceStartup())) {
            engine::Input::QueuePointer(engine::PointerPhase::Down, tile);
            engine::Input::QueuePointer(engine::PointerPhase::Up, tile);
        }
        scene_->RunFrame(engine::HeadlessDriver::kStep);
    }
    bool levelOver() const { return MainState::state != MainState::State::Ingame; }
    // The next level after a win, the same one again after a loss.
    void NextLevel() {
        const game::TypeAction& rules = *game::MainObjControl::Instant()->typeAction;
        if (rules.number >= rules.winValue) {
            ++won_;
            game::MainCanvas::Main()->winScript->MidleContinue();
        } else {
            game::MainCanvas::Main()->lostScript->MidleTryAgain();
        }
        player_.Forget();
        audio_.ClearPlays();
    }
    int won() const { return won_; }

  private:
    engine::MemoryPrefs prefs_;
    engine::RecordingAudio audio_;
    std::unique_ptr<engine::Scene> scene_;
    game::Autoplayer player_;
    int won_ = 0;
};

void BM_HeadlessFrameInPlay(benchmark::State& state) {
    PlayedLevel level;
    while (!level.levelOver()) level.Frame();
    level.NextLevel();
    const int warmWins = level.won();
    if (warmWins != 1) {
        state.SkipWithError("the built-in player did not win the first level");
        return;
    }

    // The frame that ends a level (star key stored, ad re-requested) is counted apart from
    // the frames of steady play.
    long long allocations = 0, inPlay = 0, endings = 0;
    for (auto _ : state) {
        const long long before = game::AllocCounter::count();
        level.Frame();
        const long long made = game::AllocCounter::count() - before;
        allocations += made;
        if (level.levelOver()) {
            ++endings;
            state.PauseTiming();
            level.NextLevel();
            state.ResumeTiming();
        } else {
            inPlay += made;
        }
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocs_per_frame_in_play"] =
        static_cast<double>(inPlay) / (frames - static_cast<double>(endings));
    state.counters["allocs_per_level_end"] =
        endings ? static_cast<double>(allocations - inPlay) / static_cast<double>(endings) : 0.0;
    state.counters["levels_won"] = level.won() - warmWins;
}
BENCHMARK(BM_HeadlessFrameInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
