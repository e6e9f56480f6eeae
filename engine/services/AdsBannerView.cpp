// Banner ad calls of the ads stand-in; the timing and the events are AdsSdk's.
#include "engine/services/AdsBannerView.h"

#include <utility>

#include "engine/services/AdsSdk.h"

namespace engine {

// The registry keeps this object's address, so the banner must stay where it is until it
// unregisters.
BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : id_(AdsSdk::Register(this)),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position) {}

BannerView::~BannerView() {
    if (!destroyed_) AdsSdk::Unregister(id_);
}

// hasAd_ is left alone, so an earlier ad stays visible while the new one loads.
void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    request_ = request;
    ++loadCount_;
    loading_ = true;
    AdsSdk::RequestLoad(id_);
}

void BannerView::Show() {
    hidden_ = false;
}

void BannerView::Hide() {
    hidden_ = true;
}

// Unregistering drops the pending load, and events already queued no longer find a receiver.
void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loading_ = false;
    AdsSdk::Unregister(id_);
}

// Size units times the device scale: a height of 50 at scale 2 gives 100 pixels.
float BannerView::GetHeightInPixels() const {
    return static_cast<float>(size_.height) * AdsSdk::deviceScale();
}

float BannerView::GetWidthInPixels() const {
    return static_cast<float>(size_.width) * AdsSdk::deviceScale();
}

// A failed load does not clear hasAd_, so an earlier ad remains.
void BannerView::FinishLoad(bool loaded) {
    loading_ = false;
    if (loaded) hasAd_ = true;
}

}  // namespace engine
