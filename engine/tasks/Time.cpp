// Frame clock updates.
#include "engine/tasks/Time.h"

namespace engine {

// Resets and advances the static frame clock, keeping scaled and unscaled time side by side.
void Time::Restart() {
    deltaTime_ = 0.f;
    unscaledDeltaTime_ = 0.f;
    time_ = 0.0;
    realtime_ = 0.0;
    frameCount_ = 0;
    timeScale_ = 1.f;
    targetFrameRate_ = 60;
}

void Time::Advance(double unscaledSeconds) {
    const double scaled = unscaledSeconds * timeScale_;
    unscaledDeltaTime_ = static_cast<float>(unscaledSeconds);
    deltaTime_ = static_cast<float>(scaled);
    // Totals add the double step, not the rounded float; at scale 0 only realtime_ moves on.
    time_ += scaled;
    realtime_ += unscaledSeconds;
    ++frameCount_;
}

}  // namespace engine
