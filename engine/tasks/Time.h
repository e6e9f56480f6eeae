// The frame clock the game reads: sampled once per frame by the scene, so every
// component sees the same values within a frame. Times are in seconds.
#pragma once

#include <cstdint>

namespace engine {

class Time {
  public:
    static float deltaTime() { return deltaTime_; }                  // scaled frame time, s
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }  // s
    static double time() { return time_; }                           // scaled since start, s
    static double realtimeSinceStartup() { return realtime_; }       // unscaled since start, s
    static uint64_t frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Scene only: a new scene starts the clock at zero; each frame advances it.
    static void Restart();
    static void Advance(double unscaledSeconds);

  private:
    static inline float deltaTime_ = 0.f;
    static inline float unscaledDeltaTime_ = 0.f;
    static inline double time_ = 0.0;
    static inline double realtime_ = 0.0;
    static inline uint64_t frameCount_ = 0;
    static inline float timeScale_ = 1.f;
    static inline int targetFrameRate_ = 60;
};

}  // namespace engine
