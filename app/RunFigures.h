// The figures a headless run reports: what was played and what a frame cost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class RunFigures {
  public:
    int levelsWon = 0;
    int levelsLost = 0;
    std::vector<int> stars;  // one rating per won level, in play order
    int removals = 0;        // pairs removed
    int reshuffles = 0;      // every shuffle of the board, automatic or asked for
    // Resident memory (kB) when measuring starts, when the level numbered
    // kSettledLevel has been played, and at the end of the run: a long run's memory must
    // stay flat once the first levels have warmed every pool. Absent where the system
    // does not tell.
    static constexpr int kSettledLevel = 20;
    std::optional<long> rssStartKb;
    std::optional<long> rssSettledKb;
    std::optional<long> rssEndKb;

    // The process's resident memory now (kB), from /proc; absent without it.
    static std::optional<long> ResidentKilobytes();

    // Frame costs are counted from the first call of StartMeasuring on (after the
    // start-up work), so one-off set-up does not blur the steady figures.
    void StartMeasuring();
    bool measuring() const { return measuring_; }
    // `inPlay`: a level was being played all through this frame (not over, not between
    // levels, not the frame that ends it: that one stores the rating and asks for an ad);
    // `allocations`: heap allocations the frame made.
    void AddFrame(double updateMicroseconds, bool inPlay, uint64_t allocations);
    uint64_t frames() const { return frames_; }

    // One line of JSON; allocations per frame is null when the run cannot count them.
    std::string Json() const;

  private:
    bool measuring_ = false;
    uint64_t frames_ = 0;           // all frames of the run
    uint64_t measuredFrames_ = 0;   // frames since StartMeasuring
    double updateSum_ = 0.0;        // us
    double updateMax_ = 0.0;        // us
    uint64_t playAllocations_ = 0;  // made in frames of play, level changes excluded
    uint64_t allocationsAtStart_ = 0;
};

}  // namespace game
