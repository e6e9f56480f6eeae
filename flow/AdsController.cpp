// Ad requests and the log line of every ad event.
#include "flow/AdsController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/services/AdsRequest.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/AdsSize.h"
#include "engine/services/App.h"
#include "engine/services/Log.h"

namespace game {
namespace {

// A float as the ad size lines print it, in its shortest form: the fewest significant
// digits that read back as the same float ("154", "411.5", "160.125"), in plain notation
// unless the number is below 1E-04 or has more places before the point than max(7, its
// digits) ("1E-05", "1.5E+20").
std::string FloatText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0.f ? "-Infinity" : "Infinity";
    // Negative zero compares equal too, so it prints as "0" without a sign.
    if (v == 0.f) return "0";
    char buf[32];
    // Nine significant digits are enough to read any float back exactly, so buf holds a faithful
    // form when the loop ends, with or without the break.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    // buf is "[-]d[.ddd]e±XX": split it into sign, digits and exponent.
    std::string text(buf);
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string mantissa = text.substr(0, e);
    std::string sign;
    if (mantissa[0] == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') digits += c;
    }
    // Digits before the decimal point: 411.5 is "4.115e+02", so exponent 2 gives 3 places. Zero or
    // less means the number is below 1.
    const int places = exponent + 1;
    if (exponent < -4 || places > std::max(7, static_cast<int>(digits.size()))) {
        std::string out = sign + digits.substr(0, 1);
        // Appended in place: g++ 12 at -O3 misreads "." + a temporary as an overlapping copy.
        if (digits.size() > 1) out.append(1, '.').append(digits, 1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + exp;
    }
    // The point moves left past the first digit: 0.05 is "5e-02", so one zero goes between "0."
    // and "5".
    if (exponent < 0) return sign + "0." + std::string(-exponent - 1, '0') + digits;
    const std::size_t whole = static_cast<std::size_t>(places);
    // Whole numbers get back the zeros the short form dropped: 1200 is "1.2e+03", digits "12" with
    // 4 places, so two zeros are added.
    if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0');
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace

// Clears the shared pointer only while it still names this object, so destroying an older
// controller doesn't unregister a newer one.
AdsController::~AdsController() {
    if (instance == this) instance = nullptr;
}

void AdsController::Awake() {
    instance = this;
    // Room for the longest size line: 20 characters of labels and two numbers of at most 15 each
    // make 50, so filling it later needs no allocation.
    sizeLine_.reserve(64);
    engine::AdsSdk::Initialize(appId);
    RequestAds();
}

// The banner is requested first so that ShowBanner() finds one and shows it; in the other order it
// would request a banner itself, and a second request would follow.
void AdsController::RequestAds() {
    RequestBanner();
    ShowBanner();
    RequestInterstitial();
}

void AdsController::ShowBanner() {
    if (!bannerView) {
        RequestBanner();
        return;
    }
    bannerView->Show();
}

void AdsController::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdsController::ShowInterstitial() {
    // Before the first request there is nothing to show or replace, so the call does nothing.
    if (!interstitial) return;
    if (interstitial->IsLoaded()) interstitial->Show();
    RequestInterstitial();
}

// The banner's width is worked out from the screen when it is requested, so a rotation needs a new
// banner, not just a move of the old one.
void AdsController::OnChangeRotation() {
    RequestBanner();
    if (interstitial) interstitial->Destroy();
    RequestInterstitial();
}

void AdsController::RequestBanner() {
    if (bannerView) bannerView->Destroy();

    const engine::Rect safe = engine::App::safeArea();
    // An empty safe area falls back to the full screen width, so the banner is never asked for at
    // zero width on that account.
    const float widthPx =
        safe.width > 0.f ? safe.width : static_cast<float>(engine::App::screenSize().x);
    // Pixels to the ad service's density-independent units, with the fraction dropped: 1080 px at
    // a scale of 2.625 is 411.4, so 411.
    const int width = static_cast<int>(widthPx / engine::AdsSdk::deviceScale());
    engine::Log::Info("requesting width: " + std::to_string(width));

    const engine::AdSize size = engine::AdSize::AnchoredAdaptiveBanner(width);
    bannerView = std::make_unique<engine::BannerView>(bannerId, size, engine::AdPosition::Bottom);
    // The handlers are set before LoadAd() so that no event of this request can arrive without
    // one. They capture this, so the controller has to outlive the banner's callbacks.
    bannerView->onAdLoaded = [this] { HandleAdLoaded(); };
    bannerView->onAdFailedToLoad = [this](const std::string& m) { HandleAdFailedToLoad(m); };
    bannerView->onAdOpening = [this] { HandleAdOpened(); };
    bannerView->onAdClosed = [this] { HandleAdClosed(); };
    bannerView->onAdLeavingApplication = [this] { HandleAdLeftApplication(); };

    engine::AdRequest request;
    request.AddTestDevice("SIMULATOR").AddTestDevice("0123456789ABCDEF0123456789ABCDEF");
    bannerView->LoadAd(request);
}

void AdsController::RequestInterstitial() {
    if (interstitial) interstitial->Destroy();

    interstitial = std::make_unique<engine::InterstitialAd>(fullPanelId);
    interstitial->onAdLoaded = [this] { HandleOnAdLoaded(); };
    interstitial->onAdFailedToLoad = [this](const std::string& m) { HandleOnAdFailedToLoad(m); };
    interstitial->onAdOpening = [this] { HandleOnAdOpened(); };
    interstitial->onAdClosed = [this] { HandleOnAdClosed(); };
    interstitial->onAdLeavingApplication = [this] { HandleOnAdLeavingApplication(); };

    interstitial->LoadAd(engine::AdRequest{});
}

void AdsController::HandleAdLoaded() {
    engine::Log::Info("HandleAdLoaded event received");
    if (!bannerView) return;
    // assign() and += reuse the storage reserved in Awake() instead of building a new string.
    sizeLine_.assign("Ad Height: ");
    sizeLine_ += FloatText(bannerView->GetHeightInPixels());
    sizeLine_ += ", width: ";
    sizeLine_ += FloatText(bannerView->GetWidthInPixels());
    engine::Log::Info(sizeLine_);
}

void AdsController::HandleAdFailedToLoad(const std::string& message) {
    engine::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsController::HandleAdOpened() {
    engine::Log::Info("HandleAdOpened event received");
}

void AdsController::HandleAdClosed() {
    engine::Log::Info("HandleAdClosed event received");
}

void AdsController::HandleAdLeftApplication() {
    engine::Log::Info("HandleAdLeftApplication event received");
}

// Interstitial events log the same text as the banner's for loading, failing, opening and closing;
// in the log, a banner load is told apart by the size line after it.
void AdsController::HandleOnAdLoaded() {
    engine::Log::Info("HandleAdLoaded event received");
}

void AdsController::HandleOnAdFailedToLoad(const std::string& message) {
    engine::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsController::HandleOnAdOpened() {
    engine::Log::Info("HandleAdOpened event received");
}

void AdsController::HandleOnAdClosed() {
    engine::Log::Info("HandleAdClosed event received");
}

// The one interstitial line worded differently from the banner's: "Leaving" here, "Left" there.
void AdsController::HandleOnAdLeavingApplication() {
    engine::Log::Info("HandleAdLeavingApplication event received");
}

}  // namespace game
