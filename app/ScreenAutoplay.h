// The built-in player as a run sees it: the tiles through the Autoplayer, and, around the
// levels, the screens a person goes through (play on the home screen, the highest open
// level cell, continue or try again, resume on the pause screen that looking away brought
// up, once the game is in view again), every tap through the same router as a finger. The
// headless run measures with it; a window shows it playing (an attract mode). It stops
// going on once --levels levels are over.
#pragma once

#include <functional>

#include "app/Autoplayer.h"
#include "app/CommandLine.h"
#include "engine/run/RunLoop.h"

namespace engine {
class Node;
class PointerRouter;
}  // namespace engine

namespace game {

class ScreenAutoplay {
  public:
    // Told when the first level begins (the level of --start-level, or the first frame
    // after the scene start) and when a level ends, won or not.
    struct Hooks {
        std::function<void()> firstLevel;
        std::function<void(bool won)> levelEnded;
    };

    ScreenAutoplay(const CommandLine::Options& options, Hooks hooks);

    // Before a frame: this frame's taps, if any.
    void Play(engine::PointerRouter& router);
    // The run's life-cycle events: whether the game is in view (not iconified or hidden).
    void OnLifeEvent(const engine::RunEvent& e);
    // Every level asked for has been played and the last one is over.
    bool done() const { return levelsPlayed_ >= levels_ && levelOver_; }
    // Done, and the last result has been on screen as long as a person would look at it.
    bool doneAndShown(double now) const { return done() && now >= nextLevelAt_; }
    int levelsPlayed() const { return levelsPlayed_; }
    int levels() const { return levels_; }

  private:
    void StartFirstLevel();
    void OnLevelEnd();
    void PlayThroughScreens(double now);
    // True while the pause screen is up; then taps Resume when a person would.
    bool ResumeIfPaused(double now);
    // A tap at where `node` shows on the screen.
    void TapOnScreen(engine::Node& node);

    CommandLine::Options options_;
    Hooks hooks_;
    Autoplayer player_;
    int levels_;
    engine::PointerRouter* router_ = nullptr;
    double nextScreenTapAt_ = 0.0;  // s of real time
    bool inView_ = true;
    bool levelStarted_ = false;
    bool levelOver_ = false;
    double nextLevelAt_ = 0.0;  // s of real time
    int levelsPlayed_ = 0;
};

}  // namespace game
