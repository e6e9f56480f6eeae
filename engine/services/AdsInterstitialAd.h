// A full-screen ad of the ads stand-in: loads after a simulated delay and, when shown,
// puts up a card over the whole screen that closes on a tap or after a few seconds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/services/AdsRequest.h"

namespace engine {

class InterstitialAd {
  public:
    // Events arrive on the frame thread after the frame in which they happened (AdsSdk::Tick),
    // never from inside one of the calls below; a destroyed ad sends none.
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

    explicit InterstitialAd(std::string adUnitId);
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;
    ~InterstitialAd();

    // Starts a load (a load in progress starts over).
    void LoadAd(const AdRequest& request);
    // Loaded and not shown yet: an ad is shown once.
    bool IsLoaded() const { return state_ == State::Loaded && !destroyed_; }
    // Puts the card up when loaded and no other card is up; otherwise nothing.
    void Show();
    // Stops any load and every later event. A card already up stays until it is closed,
    // as the ad's own full-screen window would.
    void Destroy();

    // The stand-in's own state, for tests.
    uint64_t id() const { return id_; }
    const std::string& adUnitId() const { return adUnitId_; }
    const AdRequest& request() const { return request_; }
    int loadCount() const { return loadCount_; }
    bool isLoading() const { return state_ == State::Loading && !destroyed_; }
    // Its card is up (also after Destroy, until the card closes).
    bool isShowing() const;
    bool isDestroyed() const { return destroyed_; }

  private:
    friend class AdsSdk;
    enum class State { Idle, Loading, Loaded, Failed, Showing, Closed };
    void FinishLoad(bool loaded);
    void FinishShow();

    uint64_t id_;
    std::string adUnitId_;
    AdRequest request_;
    int loadCount_ = 0;
    State state_ = State::Idle;
    bool destroyed_ = false;
};

}  // namespace engine
