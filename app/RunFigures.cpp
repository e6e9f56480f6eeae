// Headless run figures and their JSON line.
#include "app/RunFigures.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <unistd.h>

#include "app/AllocationCounter.h"

namespace game {

// Gathers what a run cost and turns it into one JSON object. AddFrame counts each frame, but time
// and allocations enter the sums only after StartMeasuring, which also stores the allocation count
// that Json later subtracts. Json reads the allocation counter afresh, so work done between the
// last frame and the call still raises the per-frame average. The level counts, stars and later
// memory readings are public fields that nothing here fills.
std::optional<long> RunFigures::ResidentKilobytes() {
    // statm: total and resident size in pages.
    std::ifstream statm("/proc/self/statm");
    long total = 0;
    long resident = 0;
    if (!(statm >> total >> resident)) return std::nullopt;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return std::nullopt;
    // Dividing first turns the page size into kB: with 4096-byte pages, 2500 resident pages give
    // 2500 * 4 = 10000.
    return resident * (pageSize / 1024);
}

void RunFigures::StartMeasuring() {
    measuring_ = true;
    rssStartKb = ResidentKilobytes();
    measuredFrames_ = 0;
    updateSum_ = 0.0;
    updateMax_ = 0.0;
    allocationsAtStart_ = AllocationCounter::count();
}

void RunFigures::AddFrame(double updateMicroseconds, bool inPlay, uint64_t allocations) {
    ++frames_;
    if (!measuring_) return;
    if (inPlay) playAllocations_ += allocations;
    ++measuredFrames_;
    updateSum_ += updateMicroseconds;
    updateMax_ = std::max(updateMax_, updateMicroseconds);
}

std::string RunFigures::Json() const {
    std::string starList;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (i) starList += ',';
        starList += std::to_string(stars[i]);
    }
    const double mean = measuredFrames_ ? updateSum_ / static_cast<double>(measuredFrames_) : 0.0;
    // This text finishes the tail's last key and adds a second one, so both figures stay null
    // together when no counter is installed or no frame was measured.
    char allocs[64] = "null,\"allocs_in_play\":null";
    if (AllocationCounter::installed() && measuredFrames_) {
        std::snprintf(allocs, sizeof allocs, "%.3f,\"allocs_in_play\":%llu",
                      static_cast<double>(AllocationCounter::count() - allocationsAtStart_) /
                          static_cast<double>(measuredFrames_),
                      static_cast<unsigned long long>(playAllocations_));
    }
    char head[96];
    std::snprintf(head, sizeof head, "{\"levels_won\":%d,\"levels_lost\":%d,\"stars\":[", levelsWon,
                  levelsLost);
    char tail[256];
    std::snprintf(tail, sizeof tail,
                  "],\"removals\":%d,\"reshuffles\":%d,\"frames\":%llu,\"update_us_mean\":%.2f,"
                  "\"update_us_max\":%.2f,\"allocs_per_frame\":%s",
                  removals, reshuffles, static_cast<unsigned long long>(frames_), mean, updateMax_,
                  allocs);
    auto kb = [](const std::optional<long>& v) { return v ? std::to_string(*v) : "null"; };
    // With kSettledLevel at 20 the middle key reads rss_level20_kb.
    return head + starList + tail + ",\"rss_start_kb\":" + kb(rssStartKb) + ",\"rss_level" +
           std::to_string(kSettledLevel) + "_kb\":" + kb(rssSettledKb) +
           ",\"rss_end_kb\":" + kb(rssEndKb) + "}";
}

}  // namespace game
