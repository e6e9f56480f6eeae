// The ads wrapper: what it asks the ads service for, in which order, and the line it logs
// for every ad event.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/App.h"
#include "engine/services/Log.h"
#include "flow/AdsController.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

using engine::AdsSdk;
using game::AdsController;
using Lines = std::vector<std::string>;

// Expected on the banner's request only; the interstitial's carries an empty list.
const Lines kTestDevices{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};

// The ads service, screen, safe area and log capture are all process-wide, so both SetUp and
// TearDown reset them to keep one test's settings out of the next.
struct AdsControllerTest : ::testing::Test {
    static constexpr double kDelay = 0.5;  // s of simulated loading
    glm::ivec2 savedScreen = engine::App::screenSize();
    // Optional so that a test can destroy the scene midway and check what is left. The driver is
    // built on the scene, so it is made after it and dropped before it.
    std::optional<engine::Scene> scene;
    std::optional<engine::HeadlessDriver> driver;
    Lines log;

    void SetUp() override {
        AdsSdk::Reset();
        // Pixels per dp: a 1080 pixel screen is 1080 / 2.625 = 411.4 dp wide, the source of the
        // 411 in most expected lines.
        AdsSdk::SetDeviceScale(2.625f);
        AdsSdk::SetLoadDelay(kDelay);
        engine::App::SetScreen({1080, 1920});
        engine::App::SetSafeArea({});
        // Any line above or below Info level fails the test that logged it. The capture holds this
        // fixture's address, so TearDown has to remove it.
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view line) {
            EXPECT_EQ(level, engine::LogLevel::Info);
            log.emplace_back(line);
        });
        scene.emplace();
        // The stand-in's loads and events follow each frame, as in the game's scene.
        scene->AddFrameHook([](double realtime) { AdsSdk::Tick(realtime); });
        driver.emplace(*scene);
    }
    // The scene goes first, while the service and the capture are still in place, because
    // destroying the controller also destroys its ads.
    void TearDown() override {
        driver.reset();
        scene.reset();
        engine::Log::SetCapture(nullptr);
        AdsSdk::Reset();
        engine::App::SetScreen(savedScreen);
        engine::App::SetSafeArea({});
    }

    // A fresh scene for a changed screen.
    void NewScene() {
        driver.reset();
        scene.reset();
        scene.emplace();
        // The stand-in's loads and events follow each frame, as in the game's scene.
        scene->AddFrameHook([](double realtime) { AdsSdk::Tick(realtime); });
        driver.emplace(*scene);
        log.clear();
    }
    // The ids are filled in before Awaken because the first requests go out during it and already
    // carry them.
    AdsController& Build() {
        auto& ads = scene->CreateNode("ads").AddComponent<AdsController>();
        ads.appId = "critter-app";
        ads.bannerId = "critter-banner";
        ads.fullPanelId = "critter-interstitial";
        scene->Awaken();
        return ads;
    }
    // Steps exactly one loading delay, so whatever was requested just before has finished loading
    // or failed by the end.
    void WaitForLoads() { driver->StepSeconds(kDelay); }
};

TEST_F(AdsControllerTest, CreationRegistersStartsTheServiceAndRequestsABannerAndAnInterstitial) {
    AdsController& ads = Build();
    EXPECT_EQ(AdsController::Instance(), &ads);
    EXPECT_TRUE(AdsSdk::initialized());
    EXPECT_EQ(AdsSdk::appId(), "critter-app");
    EXPECT_EQ(log, Lines{"requesting width: 411"});

    // An assertion and not an expectation, since the lines below dereference the banner.
    ASSERT_NE(ads.bannerView, nullptr);
    EXPECT_EQ(ads.bannerView->adUnitId(), "critter-banner");
    EXPECT_EQ(ads.bannerView->adSize(), engine::AdSize::AnchoredAdaptiveBanner(411));
    EXPECT_EQ(ads.bannerView->position(), engine::AdPosition::Bottom);
    EXPECT_EQ(ads.bannerView->request().testDevices, kTestDevices);
    EXPECT_EQ(ads.bannerView->loadCount(), 1);

    ASSERT_NE(ads.interstitial, nullptr);
    EXPECT_EQ(ads.interstitial->adUnitId(), "critter-interstitial");
    EXPECT_TRUE(ads.interstitial->request().testDevices.empty());
    EXPECT_EQ(ads.interstitial->loadCount(), 1);
    EXPECT_EQ(AdsSdk::liveAdCount(), 2u);

    // Loaded, the banner shows itself without another call.
    WaitForLoads();
    EXPECT_TRUE(ads.bannerView->isVisible());
    EXPECT_TRUE(ads.interstitial->IsLoaded());

    // Destroying the scene destroys the controller, which must clear the registered instance and
    // release both ads.
    driver.reset();
    scene.reset();
    EXPECT_EQ(AdsController::Instance(), nullptr);
    EXPECT_EQ(AdsSdk::liveAdCount(), 0u);
}

// Widths are pixels divided by the scale with the fraction cut off: 1000 / 2.625 = 380.95 gives
// 380, where rounding would give 381. A safe area of zero width falls back to the screen.
TEST_F(AdsControllerTest, TheBannerWidthIsTheSafeAreaElseTheScreenInWholeDp) {
    struct Case {
        const char* what;
        int screenWidth;
        engine::Rect safeArea;
        float scale;
        const char* line;
    };
    const Case cases[] = {
        {"whole screen", 1080, {}, 2.625f, "requesting width: 411"},
        {"zero-width safe area", 1080, {0.f, 0.f, 0.f, 1920.f}, 2.625f, "requesting width: 411"},
        {"narrower safe area", 1080, {40.f, 0.f, 1000.f, 1920.f}, 2.625f, "requesting width: 380"},
        {"another phone", 720, {}, 2.f, "requesting width: 360"},
        {"truncated, not rounded", 1440, {}, 3.5f, "requesting width: 411"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Screen, safe area and scale must be set before Build, which reads them for its first
        // request.
        engine::App::SetScreen({c.screenWidth, 1920});
        engine::App::SetSafeArea(c.safeArea);
        AdsSdk::SetDeviceScale(c.scale);
        NewScene();
        AdsController& ads = Build();
        EXPECT_EQ(log, Lines{c.line});
        // The number is read back out of the expected line, so the logged width and the requested
        // size are held to the same figure.
        const int dp =
            std::stoi(std::string(c.line).substr(std::string("requesting width: ").size()));
        EXPECT_EQ(ads.bannerView->adSize(), engine::AdSize::AnchoredAdaptiveBanner(dp));
    }
}

TEST_F(AdsControllerTest, EveryRequestReplacesBothAdsAndTheNewBannerShows) {
    AdsController& ads = Build();
    WaitForLoads();
    // Ids are compared and not addresses, because a new ad object may be given the memory of the
    // one just destroyed.
    const uint64_t banner = ads.bannerView->id();
    const uint64_t interstitial = ads.interstitial->id();
    log.clear();

    ads.RequestAds();
    // Showing right after a request finds a banner that is still loading, so nothing may appear
    // until the load completes.
    ads.ShowBanner();
    EXPECT_EQ(log, Lines{"requesting width: 411"});
    EXPECT_NE(ads.bannerView->id(), banner);
    EXPECT_NE(ads.interstitial->id(), interstitial);
    EXPECT_EQ(AdsSdk::liveAdCount(), 2u);  // the old ones are destroyed
    EXPECT_EQ(ads.bannerView->request().testDevices, kTestDevices);
    EXPECT_FALSE(AdsSdk::BannerPlaceholder().visible);  // until the new one has loaded
    WaitForLoads();
    EXPECT_TRUE(ads.bannerView->isVisible());

    ads.HideBanner();
    EXPECT_FALSE(ads.bannerView->isVisible());
    ads.ShowBanner();
    EXPECT_TRUE(ads.bannerView->isVisible());

    // Without a banner, showing one asks for one.
    ads.bannerView.reset();
    log.clear();
    ads.ShowBanner();
    ASSERT_NE(ads.bannerView, nullptr);
    EXPECT_EQ(log, Lines{"requesting width: 411"});
    ads.HideBanner();
    ads.bannerView.reset();
    ads.HideBanner();  // nothing to hide: nothing happens

    const uint64_t before = ads.interstitial->id();
    // Starts with no banner, so this must create one as well as replace the interstitial. Two live
    // ads means the old interstitial is gone.
    ads.OnChangeRotation();
    ASSERT_NE(ads.bannerView, nullptr);
    EXPECT_NE(ads.interstitial->id(), before);
    EXPECT_TRUE(ads.interstitial->isLoading());
    EXPECT_EQ(AdsSdk::liveAdCount(), 2u);
}

TEST_F(AdsControllerTest, TheInterstitialShowsOnlyWhenLoadedAndIsReplacedAfterEveryShowCall) {
    AdsController& ads = Build();

    // A level lost while the interstitial still loads: nothing shows, a fresh one loads.
    const uint64_t loading = ads.interstitial->id();
    // Too early to show, yet the ad is still replaced, which starts the loading again from zero.
    ads.ShowInterstitial();
    EXPECT_NE(ads.interstitial->id(), loading);
    EXPECT_TRUE(ads.interstitial->isLoading());
    EXPECT_EQ(AdsSdk::liveAdCount(), 2u);
    WaitForLoads();
    // The replacement has now loaded, but the earlier call must not take effect late.
    EXPECT_FALSE(AdsSdk::InterstitialPlaceholder().visible);

    // Loaded: it shows, and is replaced at once.
    ASSERT_TRUE(ads.interstitial->IsLoaded());
    const uint64_t shown = ads.interstitial->id();
    ads.ShowInterstitial();
    // The card on screen keeps the old id while the controller already holds the next ad, so
    // replacing an ad does not take down the one being watched.
    EXPECT_EQ(AdsSdk::interstitialOnScreen(), shown);
    EXPECT_NE(ads.interstitial->id(), shown);
    EXPECT_TRUE(ads.interstitial->isLoading());

    // The next end of a level comes before the replacement has loaded: no second card.
    AdsSdk::TapAt({0.f, 0.f});
    const uint64_t replacement = ads.interstitial->id();
    ads.ShowInterstitial();
    EXPECT_EQ(AdsSdk::interstitialOnScreen(), 0u);
    EXPECT_NE(ads.interstitial->id(), replacement);

    // Without an interstitial there is nothing to show or replace.
    ads.interstitial.reset();
    ads.ShowInterstitial();
    EXPECT_EQ(ads.interstitial, nullptr);
}

TEST_F(AdsControllerTest, LoadFailuresAreLoggedWithTheirMessageAndNotRetried) {
    // Set before Build, because the loads it should affect begin there.
    AdsSdk::SetFailure("No fill");
    Build();
    WaitForLoads();
    // Waits four more delays. A retry would have failed again by then and added further lines; one
    // line for each of the two ads is all that may appear.
    driver->StepSeconds(kDelay * 4);
    EXPECT_EQ(log, (Lines{"requesting width: 411",
                          "HandleFailedToReceiveAd event received with message: No fill",
                          "HandleFailedToReceiveAd event received with message: No fill"}));
}

// The width is the whole dp count times the scale, not the screen's: 411 * 2.625 = 1078.875 on a
// 1080 screen. The height works the same way, 61 * 2.625 = 160.125. Whole results such as 720
// print without a decimal part.
TEST_F(AdsControllerTest, ALoadedBannerLogsItsPixelSizeAsFloats) {
    struct Case {
        int screenWidth;
        float scale;
        const char* width;
        const char* size;
    };
    const Case cases[] = {
        {1080, 2.625f, "411", "Ad Height: 160.125, width: 1078.875"},
        {1080, 1.1f, "981", "Ad Height: 99, width: 1079.1"},
        {720, 2.f, "360", "Ad Height: 108, width: 720"},
        {1440, 3.5f, "411", "Ad Height: 213.5, width: 1438.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        engine::App::SetScreen({c.screenWidth, 1920});
        AdsSdk::SetDeviceScale(c.scale);
        NewScene();
        Build();
        WaitForLoads();
        // The banner was asked for first, so its events come first.
        EXPECT_EQ(
            log, (Lines{std::string("requesting width: ") + c.width,
                        "HandleAdLoaded event received", c.size, "HandleAdLoaded event received"}));
    }
}

TEST_F(AdsControllerTest, OpeningClosingAndLeavingEachLogTheirLine) {
    AdsController& ads = Build();
    WaitForLoads();
    log.clear();

    // The strip's place is asked from the service, so the tap stays inside it wherever the banner
    // lies.
    const engine::Rect strip = AdsSdk::BannerPlaceholder().rect;
    ASSERT_TRUE(AdsSdk::TapAt({strip.x + 5.f, strip.y + 5.f}));
    // Events are delivered by the frame hook's Tick, so the log stays empty until a frame is
    // stepped.
    driver->Step();
    EXPECT_EQ(log, (Lines{"HandleAdOpened event received", "HandleAdLeftApplication event received",
                          "HandleAdClosed event received"}));

    // Shown straight through the ad, so the wrapper keeps it and hears its events.
    log.clear();
    // ShowInterstitial would swap in a new ad at once, and the controller would no longer hold the
    // one on screen.
    ads.interstitial->Show();
    driver->Step();
    ASSERT_TRUE(AdsSdk::TapAt({540.f, 960.f}));  // on the card
    driver->Step();
    // The interstitial's middle line says "Leaving" where the banner's says "Left"; the two
    // handlers differ in their text.
    EXPECT_EQ(log,
              (Lines{"HandleAdOpened event received", "HandleAdLeavingApplication event received",
                     "HandleAdClosed event received"}));
}

TEST_F(AdsControllerTest, TheDestructorLeavesAnotherRegisteredInstanceAlone) {
    Build();
    // Belongs to no scene and is registered after Build, so it takes the place of the scene's
    // controller, whose destructor then has to see that the registered instance is not itself.
    AdsController other;
    AdsController::SetInstance(&other);
    driver.reset();
    scene.reset();
    EXPECT_EQ(AdsController::Instance(), &other);
    // Needed before "other" goes out of scope, or the registered pointer could outlive the object
    // for later tests.
    AdsController::SetInstance(nullptr);
}

}  // namespace
