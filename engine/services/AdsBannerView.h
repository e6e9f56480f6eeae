// A banner ad of the ads stand-in: loads after a simulated delay, then shows itself as a
// strip at the top or bottom of the screen until it is hidden or destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/services/AdsRequest.h"
#include "engine/services/AdsSize.h"

namespace engine {

enum class AdPosition { Top, Bottom };

class BannerView {
  public:
    // Events arrive on the frame thread after the frame in which they happened (AdsSdk::Tick),
    // never from inside one of the calls below; a destroyed banner sends none.
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;
    ~BannerView();

    // Starts a load (a load in progress starts over); the banner shows itself once an ad
    // has arrived unless Hide was called.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // Takes the banner off the screen for good; every later call is ignored.
    void Destroy();

    float GetHeightInPixels() const;
    float GetWidthInPixels() const;

    // The stand-in's own state, for the renderer and tests.
    uint64_t id() const { return id_; }
    const std::string& adUnitId() const { return adUnitId_; }
    AdSize adSize() const { return size_; }
    AdPosition position() const { return position_; }
    const AdRequest& request() const { return request_; }
    int loadCount() const { return loadCount_; }
    bool isLoading() const { return loading_; }
    bool isDestroyed() const { return destroyed_; }
    // On screen now: an ad has arrived, not hidden, not destroyed.
    bool isVisible() const { return hasAd_ && !hidden_ && !destroyed_; }

  private:
    friend class AdsSdk;
    void FinishLoad(bool loaded);

    uint64_t id_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    AdRequest request_;
    int loadCount_ = 0;
    bool loading_ = false;
    bool hasAd_ = false;  // stays true through a reload, as the old ad stays up meanwhile
    bool hidden_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
