// The size of a banner ad in density-independent units (dp), and the adaptive size rule.
#pragma once

#include <algorithm>

namespace engine {

class AdSize {
  public:
    int width = 320;  // dp
    int height = 50;  // dp

    // The anchored adaptive banner for a width: as tall as 15 % of the width, rounded
    // down to whole dp and held between 50 dp (a phone banner) and 90 dp (a tablet
    // leaderboard), the band the mobile ads services serve for anchored banners.
    static AdSize AnchoredAdaptiveBanner(int widthDp) {
        const int height = std::clamp(static_cast<int>(widthDp * 0.15f), 50, 90);
        return AdSize{widthDp, height};
    }

    bool operator==(const AdSize&) const = default;
};

}  // namespace engine
