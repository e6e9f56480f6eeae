// The game's ads wrapper: keeps a banner at the bottom of the screen and an interstitial
// ready, shows the interstitial at the end of a level and logs every ad event.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/services/AdsBannerView.h"
#include "engine/services/AdsInterstitialAd.h"

namespace game {

class AdsController : public engine::Component {
  public:
    ~AdsController() override;

    static AdsController* Instance() { return instance; }
    static void SetInstance(AdsController* value) { instance = value; }

    // Scene settings; empty or wrong ids come back as failure events, which are logged.
    std::string appId;
    std::string bannerId;
    std::string fullPanelId;

    // The current ads; empty until the first request.
    std::unique_ptr<engine::BannerView> bannerView;
    std::unique_ptr<engine::InterstitialAd> interstitial;

    // A new banner, shown, and a new interstitial.
    void RequestAds();
    void ShowBanner();
    void HideBanner();
    // Shows the interstitial only if it has finished loading, and replaces it either way,
    // so each end of a level gets a fresh one.
    void ShowInterstitial();
    void OnChangeRotation();

  protected:
    // Registers, starts the ads service and asks for the first ads.
    void Awake() override;

  private:
    void RequestBanner();
    void RequestInterstitial();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

    static inline AdsController* instance = nullptr;
    // The ad size line is written on every banner load, mid-level: its storage is kept.
    std::string sizeLine_;
};

}  // namespace game
