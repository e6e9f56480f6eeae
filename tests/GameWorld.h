// The global state a test of the game sets up and puts back, in one place: an in-memory
// store and a recording sound device installed for the test's lifetime, a seeded random
// generator, normal time, no quit, no ads, the game's state and the screen size as before.
// Declare it before the scene it serves, so the scene is gone before the world is.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/App.h"
#include "engine/services/Random.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/tasks/Time.h"
#include "flow/MainState.h"

namespace game::test {

class GameWorld {
  public:
    explicit GameWorld(uint64_t seed = 1) {
        engine::PrefsStore::Install(&prefs);
        engine::AudioDevice::Install(&audio);
        engine::Random::Seed(seed);
        Reset();
    }
    ~GameWorld() {
        Reset();
        engine::AudioDevice::Install(nullptr);
        engine::PrefsStore::Install(nullptr);
        engine::App::SetScreen(screen_);
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    engine::MemoryPrefs prefs;
    engine::RecordingAudio audio;

  private:
    // What a test may leave changed and the next one must not inherit.
    static void Reset() {
        engine::AdsSdk::Reset();
        engine::App::ClearQuit();
        engine::Time::SetTimeScale(1.f);
        MainState::Restore();
    }

    glm::ivec2 screen_ = engine::App::screenSize();
};

}  // namespace game::test
