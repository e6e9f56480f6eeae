// The level timer: a bar that fills, stays full for three seconds, then empties; empty loses.
#pragma once

#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace game {

class bar : public engine::Component {
  public:
    float durationIn = 1.f;  // s the bar takes to fill at the start of a level
    float duration = 0.f;    // s, the level's time limit
    bool running = false;    // stays true when the task is stopped from outside
    engine::Image* barImage = nullptr;
    engine::TaskHandle timeRun;  // the timer task last started
    float timer = 0.f;           // s elapsed in the current phase (filling, then counting down)
    // A test's hold on the level's clock while its taps are in flight (the page's
    // critter_web_hold_clock, a window run's TestClockHold): the countdown stands still and
    // the rest of the level goes on, so a slow machine cannot make a test lose the level.
    // Nothing a player can reach sets it.
    bool held = false;

    // Empties the bar.
    void Reset();
    // Sets the time limit and starts a new timer task.
    void TimerGo(float newTime);
    // Stops the timer task if it has not run out.
    void StopTimer();
    // The timer itself; scaled time throughout, so a pause freezes it.
    engine::Task StartTimer();
    // 3, 2 or 1 stars for the fraction of the limit used so far in the countdown.
    int GetStar() const;

  private:
    void SetFill(float amount);
};

}  // namespace game
