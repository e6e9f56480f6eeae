// The ads stand-in: adaptive sizes, simulated loads and failures, the placeholders on
// screen, taps, and events handed out after the frame and never for a destroyed ad.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Input.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdsBannerView.h"
#include "engine/services/AdsInterstitialAd.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/App.h"
#include "engine/tasks/Time.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

using engine::AdPosition;
using engine::AdRequest;
using engine::AdSize;
using engine::AdsSdk;
using engine::BannerView;
using engine::InterstitialAd;

// Writes every event of the ads it is attached to, tagged with the ad's name.
struct EventLog {
    // One list shared by all attached ads, in order of delivery, so it also shows how events of
    // different ads interleave. Tests clear it to look at a single step.
    std::vector<std::string> lines;

    // Works for any ad type that has these five handlers. Each handler copies the name but keeps a
    // pointer to this log, so the log must outlive the ad's events and must not move. Attaching
    // replaces handlers set earlier.
    template <class Ad>
    void Attach(Ad& ad, const std::string& name) {
        ad.onAdLoaded = [this, name] { lines.push_back(name + " loaded"); };
        ad.onAdFailedToLoad = [this, name](const std::string& m) {
            lines.push_back(name + " failed: " + m);
        };
        ad.onAdOpening = [this, name] { lines.push_back(name + " opening"); };
        ad.onAdClosed = [this, name] { lines.push_back(name + " closed"); };
        ad.onAdLeavingApplication = [this, name] { lines.push_back(name + " leaving"); };
    }
};

// Notes, in its Update, how many events had arrived by then.
struct EventsSeenInUpdate : engine::Component {
    // Must be set before the first frame, since Update reads through it unchecked.
    const EventLog* log = nullptr;
    std::vector<std::size_t> seen;
    void Update() override { seen.push_back(log->lines.size()); }
};

// The SDK and the App screen are static state shared by all tests, so SetUp puts both into a known
// state and TearDown clears them again. The ads are locals of the test bodies, which means they
// are already destroyed when TearDown runs.
struct AdsSdkTest : ::testing::Test {
    static constexpr double kDelay = 0.5;  // s; 30 frames of the driver
    // Read while the fixture is constructed, before SetUp replaces the screen size, so TearDown
    // can restore the earlier value.
    glm::ivec2 savedScreen = engine::App::screenSize();
    std::optional<engine::Scene> scene;
    std::optional<engine::HeadlessDriver> driver;
    EventLog events;

    void SetUp() override {
        AdsSdk::Reset();
        engine::App::SetScreen({1080, 1920});
        engine::App::SetSafeArea({});
        scene.emplace();
        // The stand-in's loads and events follow each frame, as in the game's scene.
        scene->AddFrameHook([](double realtime) { AdsSdk::Tick(realtime); });
        // The driver refers to the scene, so it is built second here and released first in
        // TearDown.
        driver.emplace(*scene);
        AdsSdk::Initialize("test-app");
        // A fixed scale makes pixel sizes predictable: 411 dp becomes 1078.875 px, just inside the
        // 1080 px screen.
        AdsSdk::SetDeviceScale(2.625f);
        AdsSdk::SetLoadDelay(kDelay);
    }
    void TearDown() override {
        driver.reset();
        scene.reset();
        AdsSdk::Reset();
        engine::App::SetScreen(savedScreen);
        engine::App::SetSafeArea({});
    }

    // Returns after the load has completed and its event has been handed out, so "banner loaded"
    // is already in the log. Handlers are attached before LoadAd so that this event is caught. The
    // step takes 30 frames, which also advances anything else in progress.
    std::unique_ptr<BannerView> LoadedBanner(AdPosition position = AdPosition::Bottom) {
        auto banner = std::make_unique<BannerView>("banner-unit",
                                                   AdSize::AnchoredAdaptiveBanner(411), position);
        events.Attach(*banner, "banner");
        banner->LoadAd(AdRequest{});
        driver->StepSeconds(kDelay);
        return banner;
    }
    // Leaves the ad loaded but not shown, with "interstitial loaded" already logged.
    std::unique_ptr<InterstitialAd> LoadedInterstitial() {
        auto ad = std::make_unique<InterstitialAd>("interstitial-unit");
        events.Attach(*ad, "interstitial");
        ad->LoadAd(AdRequest{});
        driver->StepSeconds(kDelay);
        return ad;
    }
    using Lines = std::vector<std::string>;
};

TEST(AdsSizeTest, AnAnchoredAdaptiveBannerIsFifteenPercentOfItsWidthHeldBetween50And90Dp) {
    struct Case {
        int width, height;
    };
    // The cases sit around the limits. 320 gives 48 and is raised to 50, 333 gives 49.95 and still
    // ends at 50, and 360 gives exactly 54. 411 gives 61.65 and 599 gives 89.85, which become 61
    // and 89, so fractions are dropped and not rounded. 1280 gives 192 and is held at 90.
    for (const Case c : {Case{320, 50}, Case{333, 50}, Case{360, 54}, Case{411, 61}, Case{599, 89},
                         Case{600, 90}, Case{1280, 90}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(AdSize::AnchoredAdaptiveBanner(c.width), (AdSize{c.width, c.height}));
    }
}

TEST_F(AdsSdkTest, ALoadCompletesAfterItsDelayOfUnscaledTimeAndReportsAfterTheFrame) {
    engine::Time::SetTimeScale(0.f);  // paused: the delay still runs out
    auto& probe = scene->CreateNode("probe").AddComponent<EventsSeenInUpdate>();
    probe.log = &events;
    scene->Awaken();

    BannerView banner("banner-unit", AdSize::AnchoredAdaptiveBanner(411), AdPosition::Bottom);
    events.Attach(banner, "banner");
    banner.LoadAd(AdRequest{});
    EXPECT_TRUE(banner.isLoading());
    EXPECT_FALSE(banner.isVisible());
    // One frame short of the delay: 29 / 60 is about 0.483 s.
    driver->Step(29);
    EXPECT_TRUE(events.lines.empty());
    EXPECT_FALSE(banner.isVisible());

    driver->Step();  // 0.5 s
    EXPECT_EQ(events.lines, Lines{"banner loaded"});
    EXPECT_EQ(probe.seen.back(), 0u);  // the frame's own step ran before the event
    EXPECT_FALSE(banner.isLoading());
    EXPECT_TRUE(banner.isVisible());  // a newly loaded banner shows itself

    // A reload starts the delay over and keeps the old ad up meanwhile.
    banner.LoadAd(AdRequest{});
    driver->Step(15);
    banner.LoadAd(AdRequest{});
    // These 29 frames come after 15 of the load before, 44 in all. Had that load kept its own
    // timer, it would have reported at its 30th frame, so the unchanged count shows it was
    // replaced.
    driver->Step(29);
    EXPECT_EQ(events.lines.size(), 1u);
    EXPECT_TRUE(banner.isVisible());
    driver->Step();
    EXPECT_EQ(events.lines, (Lines{"banner loaded", "banner loaded"}));
    // Counts requests, not completed loads: three calls to LoadAd led to only two loaded events.
    EXPECT_EQ(banner.loadCount(), 3);
}

TEST_F(AdsSdkTest, ALoadFailsWithItsReasonAndShowsNothing) {
    struct Case {
        const char* what;
        bool initialise;
        const char* unitId;
        const char* failure;
        const char* expected;  // null: any non-empty message
    };
    for (const Case c : {Case{"told to fail", true, "unit", "No fill", "No fill"},
                         Case{"not initialised", false, "unit", "", nullptr},
                         Case{"empty unit id", true, "", "", nullptr}}) {
        SCOPED_TRACE(c.what);
        // SetUp has already initialised the SDK, so without this Reset the "not initialised" case
        // would test nothing. The delay is then set again for each case.
        AdsSdk::Reset();
        AdsSdk::SetLoadDelay(kDelay);
        if (c.initialise) AdsSdk::Initialize("test-app");
        AdsSdk::SetFailure(c.failure);

        std::vector<std::string> messages;
        int loaded = 0;
        BannerView banner(c.unitId, AdSize::AnchoredAdaptiveBanner(411), AdPosition::Bottom);
        InterstitialAd ad(c.unitId);
        // The banner and the interstitial use the same handler type, so both failures are
        // collected in one list and can be checked together.
        for (auto* f : {&banner.onAdFailedToLoad, &ad.onAdFailedToLoad}) {
            *f = [&](const std::string& m) { messages.push_back(m); };
        }
        banner.onAdLoaded = ad.onAdLoaded = [&] { ++loaded; };
        banner.LoadAd(AdRequest{});
        ad.LoadAd(AdRequest{});
        // Four delays, 2 s in all, leave time for a retry to show up as a third message.
        driver->StepSeconds(kDelay * 4);

        EXPECT_EQ(loaded, 0);
        ASSERT_EQ(messages.size(), 2u);  // once each: a failed load is not retried
        for (const std::string& m : messages) {
            if (c.expected) {
                EXPECT_EQ(m, c.expected);
            } else {
                EXPECT_FALSE(m.empty());
            }
        }
        EXPECT_FALSE(banner.isVisible());
        EXPECT_FALSE(AdsSdk::BannerPlaceholder().visible);
        EXPECT_FALSE(ad.IsLoaded());
        // Show on an ad whose load failed must be harmless and put no card up.
        ad.Show();
        EXPECT_FALSE(AdsSdk::InterstitialPlaceholder().visible);
    }
}

TEST_F(AdsSdkTest, TheBannerStripIsItsPixelSizeCentredAtItsEdgeUntilHidden) {
    std::unique_ptr<BannerView> banner = LoadedBanner();
    EXPECT_FLOAT_EQ(banner->GetWidthInPixels(), 411 * 2.625f);
    EXPECT_FLOAT_EQ(banner->GetHeightInPixels(), 61 * 2.625f);
    AdsSdk::Placeholder strip = AdsSdk::BannerPlaceholder();
    ASSERT_TRUE(strip.visible);
    // Worked out by hand from 411 x 61 dp at 2.625: 1078.875 by 160.125 px. That leaves a margin
    // of 0.5625 px on each side and puts the top edge at y = 1759.875, with y growing downwards.
    EXPECT_FLOAT_EQ(strip.rect.width, 1078.875f);
    EXPECT_FLOAT_EQ(strip.rect.height, 160.125f);
    EXPECT_FLOAT_EQ(strip.rect.x, (1080.f - 1078.875f) / 2.f);
    EXPECT_FLOAT_EQ(strip.rect.y, 1920.f - 160.125f);
    EXPECT_NE(std::string(strip.label).find("Ad"), std::string::npos);

    banner->Hide();
    EXPECT_FALSE(AdsSdk::BannerPlaceholder().visible);
    banner->Show();
    EXPECT_TRUE(AdsSdk::BannerPlaceholder().visible);
    banner->Destroy();
    EXPECT_FALSE(AdsSdk::BannerPlaceholder().visible);
    banner->Show();  // ignored once destroyed
    EXPECT_FALSE(AdsSdk::BannerPlaceholder().visible);

    std::unique_ptr<BannerView> top = LoadedBanner(AdPosition::Top);
    EXPECT_FLOAT_EQ(AdsSdk::BannerPlaceholder().rect.y, 0.f);

    // Hidden before its ad arrives, a banner stays hidden when it does.
    BannerView quiet("banner-unit", AdSize::AnchoredAdaptiveBanner(411), AdPosition::Bottom);
    // BannerPlaceholder does not say which banner it describes, so the loaded one has to go before
    // the strip can tell anything about the quiet one.
    top->Destroy();
    quiet.Hide();
    quiet.LoadAd(AdRequest{});
    driver->StepSeconds(kDelay);
    EXPECT_FALSE(quiet.isLoading());
    EXPECT_FALSE(quiet.isVisible());
    EXPECT_FALSE(AdsSdk::BannerPlaceholder().visible);
}

TEST_F(AdsSdkTest, DeviceScaleFollowsTheScreenUnlessSet) {
    // Zero hands the choice back to the screen. The cases fit width / 360 with a floor of 1: 1080
    // gives 3, 540 gives 1.5, and 200 would give about 0.56 but is raised to 1.
    AdsSdk::SetDeviceScale(0.f);
    struct Case {
        int width;
        float scale;
    };
    for (const Case c : {Case{1080, 3.f}, Case{540, 1.5f}, Case{200, 1.f}}) {
        engine::App::SetScreen({c.width, 1920});
        EXPECT_FLOAT_EQ(AdsSdk::deviceScale(), c.scale) << c.width;
    }
    AdsSdk::SetDeviceScale(2.625f);
    // The screen is still 200 wide from the last case, so 2.625 shows that a set scale wins over
    // the derived one.
    EXPECT_FLOAT_EQ(AdsSdk::deviceScale(), 2.625f);
    BannerView banner("unit", AdSize{320, 50}, AdPosition::Bottom);
    // The pixel size needs no loaded ad: 50 * 2.625 = 131.25.
    EXPECT_FLOAT_EQ(banner.GetHeightInPixels(), 131.25f);
}

TEST_F(AdsSdkTest, AnInterstitialShowsOnceWhenLoadedAndItsCardClosesByItself) {
    AdsSdk::SetInterstitialSeconds(2.0);
    InterstitialAd early("interstitial-unit");
    early.Show();  // not loaded: nothing at all
    driver->Step();
    EXPECT_FALSE(AdsSdk::InterstitialPlaceholder().visible);

    std::unique_ptr<InterstitialAd> ad = LoadedInterstitial();
    ASSERT_EQ(events.lines, Lines{"interstitial loaded"});
    EXPECT_TRUE(ad->IsLoaded());
    // The state changes at once, while the event is queued: the ad counts as showing and no longer
    // as loaded before any handler has heard of it.
    ad->Show();
    EXPECT_EQ(events.lines.size(), 1u);  // opening waits for the end of the frame
    EXPECT_TRUE(ad->isShowing());
    EXPECT_FALSE(ad->IsLoaded());
    const AdsSdk::Placeholder card = AdsSdk::InterstitialPlaceholder();
    ASSERT_TRUE(card.visible);
    EXPECT_NE(std::string(card.label).find("Ad"), std::string::npos);
    EXPECT_GT(card.rect.width, 0.f);
    EXPECT_GT(card.rect.height, 0.f);
    driver->Step();
    EXPECT_EQ(events.lines, (Lines{"interstitial loaded", "interstitial opening"}));

    // With the frame already stepped, this makes about 115 of the card's 120 frames, so it is
    // still up. The next 0.1 s adds 6 more and passes the 2 s limit.
    driver->StepSeconds(1.9);
    EXPECT_TRUE(AdsSdk::InterstitialPlaceholder().visible);
    driver->StepSeconds(0.1);
    EXPECT_FALSE(AdsSdk::InterstitialPlaceholder().visible);
    EXPECT_FALSE(ad->isShowing());
    EXPECT_EQ(events.lines.back(), "interstitial closed");

    ad->Show();  // an ad is shown once
    driver->Step();
    EXPECT_FALSE(AdsSdk::InterstitialPlaceholder().visible);
    // Loaded, opening and closed: the second Show added no event.
    EXPECT_EQ(events.lines.size(), 3u);
}

TEST_F(AdsSdkTest, TapsGoToTheCardFirstThenToTheBanner) {
    std::unique_ptr<BannerView> banner = LoadedBanner();
    const AdsSdk::Placeholder strip = AdsSdk::BannerPlaceholder();
    // Ten pixels inside the strip's top left corner, about (10.6, 1769.9).
    const glm::vec2 onStrip(strip.rect.x + 10.f, strip.rect.y + 10.f);
    events.lines.clear();

    EXPECT_FALSE(AdsSdk::TapAt({540.f, 100.f}));  // nothing there: the game's tap
    // The return value says whether an ad took the tap, and it is known at once. The events that
    // follow from it wait for the next frame.
    EXPECT_TRUE(AdsSdk::TapAt(onStrip));
    EXPECT_TRUE(events.lines.empty());
    driver->Step();
    EXPECT_EQ(events.lines, (Lines{"banner opening", "banner leaving", "banner closed"}));

    struct Case {
        const char* what;
        glm::vec2 point;
        Lines expected;
    };
    // The first point is the centre of the 1080 x 1920 screen and hits the card, which counts as a
    // click. The other two miss the card and only close it. The last one also lies on the banner,
    // yet no banner event is expected, because a card that is up takes every tap.
    const Case cases[] = {
        {"on the card", {540.f, 960.f}, {"interstitial leaving", "interstitial closed"}},
        {"on the backdrop", {5.f, 5.f}, {"interstitial closed"}},
        {"on the banner under the card", onStrip, {"interstitial closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An interstitial shows only once per load, so each case needs a new one. The banner stays
        // loaded throughout, which the third case depends on.
        std::unique_ptr<InterstitialAd> ad = LoadedInterstitial();
        ad->Show();
        driver->Step();
        // Drops the loaded and opening lines, leaving only what the tap causes.
        events.lines.clear();
        EXPECT_TRUE(AdsSdk::TapAt(c.point));
        // The card is gone as soon as the tap returns, one frame before its closed event arrives.
        EXPECT_FALSE(AdsSdk::InterstitialPlaceholder().visible);
        driver->Step();
        EXPECT_EQ(events.lines, c.expected);
        events.lines.clear();
    }
}

// Notes, in its Update, each frame in which the game hears the back key.
struct BackHeard : engine::Component {
    int frames = 0;
    void Update() override { frames += engine::Input::BackPressed() ? 1 : 0; }
};

TEST_F(AdsSdkTest, TheBackKeyWithACardUpClosesItAsACloseNeverAsAClickAndTheGameHearsNothing) {
    BackHeard& game = scene->CreateNode("game").AddComponent<BackHeard>();
    scene->Awaken();
    std::unique_ptr<InterstitialAd> ad = LoadedInterstitial();
    ad->Show();
    driver->Step();
    ASSERT_TRUE(AdsSdk::InterstitialPlaceholder().visible);
    events.lines.clear();

    driver->PressBack();
    EXPECT_FALSE(AdsSdk::InterstitialPlaceholder().visible);
    // The component is awake and updating, so zero means the key was kept from the game, not that
    // the game was not listening.
    EXPECT_EQ(game.frames, 0);
    driver->Step();
    // A click would leave the application first.
    EXPECT_EQ(events.lines, (Lines{"interstitial closed"}));

    // With the card gone the back key is the game's again.
    driver->PressBack();
    // No Step comes between, so PressBack runs the frame in which the component sees the key.
    EXPECT_EQ(game.frames, 1);
}

TEST_F(AdsSdkTest, ADestroyedAdSendsNothingMoreButACardAlreadyUpStaysUntilClosed) {
    BannerView banner("banner-unit", AdSize::AnchoredAdaptiveBanner(411), AdPosition::Bottom);
    events.Attach(banner, "banner");
    banner.LoadAd(AdRequest{});
    banner.Destroy();
    // Destroy removes the ad from the live count at once, although the object itself exists until
    // the end of the test.
    EXPECT_EQ(AdsSdk::liveAdCount(), 0u);
    // Twice the delay, so the load that was pending at Destroy has had every chance to report.
    driver->StepSeconds(kDelay * 2);
    EXPECT_TRUE(events.lines.empty());
    EXPECT_FALSE(banner.isVisible());

    std::unique_ptr<InterstitialAd> ad = LoadedInterstitial();
    events.lines.clear();
    ad->Show();
    // The opening event is queued by Show but not yet handed out, so Destroy has to discard it
    // too.
    ad->Destroy();
    driver->Step();
    EXPECT_TRUE(events.lines.empty());  // not even the opening
    EXPECT_TRUE(AdsSdk::InterstitialPlaceholder().visible);
    // Even the ad object is now freed while its card is on screen. The card must not depend on it:
    // the tap below still closes the card, and no handler is called.
    ad.reset();
    EXPECT_TRUE(AdsSdk::TapAt({540.f, 960.f}));
    EXPECT_FALSE(AdsSdk::InterstitialPlaceholder().visible);
    driver->Step();
    EXPECT_TRUE(events.lines.empty());
}

TEST_F(AdsSdkTest, HandlersMayDeleteAdsWhoseEventsAreStillQueued) {
    // Two loads complete in the same frame; the first handler deletes both ads.
    auto first = std::make_unique<InterstitialAd>("unit");
    auto second = std::make_unique<BannerView>("unit", AdSize{320, 50}, AdPosition::Bottom);
    int secondEvents = 0;
    // The handler destroys the ad that owns it while it is running, along with another ad whose
    // event is due in the same frame. The hand-out must therefore keep the running handler alive
    // and skip events of ads that are gone.
    first->onAdLoaded = [&] {
        first.reset();
        second.reset();
    };
    second->onAdLoaded = [&] { ++secondEvents; };
    // The order of these two calls matters: both delays end in the same frame, and the first ad's
    // handler has to run before the second ad's event is handed out.
    first->LoadAd(AdRequest{});
    second->LoadAd(AdRequest{});
    driver->StepSeconds(kDelay);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(secondEvents, 0);
    // Deleting an ad takes it off the live list without a call to Destroy.
    EXPECT_EQ(AdsSdk::liveAdCount(), 0u);

    // What a handler starts waits for the next frame's hand-out.
    auto a = std::make_unique<InterstitialAd>("unit");
    events.Attach(*a, "a");
    // Replaces only the loaded handler from Attach; the opening one still logs.
    a->onAdLoaded = [&] {
        events.lines.push_back("a loaded");
        a->Show();
    };
    a->LoadAd(AdRequest{});
    driver->StepSeconds(kDelay);
    // Show ran inside the hand-out, so its opening event is queued but not delivered in the same
    // round. One more frame brings it.
    EXPECT_EQ(events.lines, Lines{"a loaded"});
    driver->Step();
    EXPECT_EQ(events.lines, (Lines{"a loaded", "a opening"}));
}

}  // namespace
