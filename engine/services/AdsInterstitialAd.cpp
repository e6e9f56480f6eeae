// Interstitial ad calls of the ads stand-in; the timing, the card and the events are AdsSdk's.
#include "engine/services/AdsInterstitialAd.h"

#include <utility>

#include "engine/services/AdsSdk.h"

namespace engine {

InterstitialAd::InterstitialAd(std::string adUnitId)
    : id_(AdsSdk::Register(this)), adUnitId_(std::move(adUnitId)) {}

InterstitialAd::~InterstitialAd() {
    if (!destroyed_) AdsSdk::Unregister(id_);
}

// Refused while showing, as Loading would overwrite the Showing state. Loading again gives up an
// ad that was loaded but not shown.
void InterstitialAd::LoadAd(const AdRequest& request) {
    if (destroyed_ || state_ == State::Showing) return;
    request_ = request;
    ++loadCount_;
    state_ = State::Loading;
    AdsSdk::RequestLoad(id_);
}

void InterstitialAd::Show() {
    if (!IsLoaded()) return;
    // If another card is up the state stays Loaded, and Show can be tried again later.
    if (AdsSdk::ShowCard(id_)) state_ = State::Showing;
}

// Asks the card rather than state_, because the card can outlive this ad's registration.
bool InterstitialAd::isShowing() const {
    return AdsSdk::interstitialOnScreen() == id_;
}

void InterstitialAd::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    AdsSdk::Unregister(id_);
}

void InterstitialAd::FinishLoad(bool loaded) {
    state_ = loaded ? State::Loaded : State::Failed;
}

// Closed is not Loaded, so another show needs a new load.
void InterstitialAd::FinishShow() {
    state_ = State::Closed;
}

}  // namespace engine
