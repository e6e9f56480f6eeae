// The ads service as the game sees it. Desktop and browser builds have no mobile ads SDK, so
// this is a stand-in with the same shape: initialise with an app id, banner and interstitial
// objects (AdsBannerView.h, AdsInterstitialAd.h) with load, show, hide and destroy, and
// their events. It serves no real ads: a load completes after a simulated delay of unscaled
// time (or fails with a set message), and what is on screen is described here for the
// game's widgets to show as clearly labelled placeholders (the renderer knows nothing of
// ads). A real SDK can take its place behind the same calls.
//
// Timing: the game's scene calls Tick once per frame, as a frame hook after the frame's
// tasks. Tick completes the
// loads that are due, closes an interstitial card whose time is up, then hands out every
// event collected since the last Tick, in the order they happened. Events never arrive in
// the middle of a caller's call, and those of an ad destroyed meanwhile are dropped; events
// raised by a handler wait for the next Tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/services/App.h"

namespace engine {

class BannerView;
class InterstitialAd;

class AdsSdk {
  public:
    static constexpr double kDefaultLoadDelay = 1.0;            // s of unscaled time
    static constexpr double kDefaultInterstitialSeconds = 5.0;  // s a card stays up untouched
    // A phone is taken as 360 dp wide (the commonest width class) unless told otherwise.
    static constexpr float kReferenceWidthDp = 360.f;

    // Loads made before Initialize fail with a message saying so.
    static void Initialize(std::string appId);
    static bool initialized();
    static const std::string& appId();

    // Screen pixels per dp: the screen width over kReferenceWidthDp, at least 1, unless set.
    static float deviceScale();
    // A scale above 0 replaces the screen's own (tests use 2.625, a common phone).
    static void SetDeviceScale(float scale);

    // --- stand-in settings
    static void SetLoadDelay(double seconds);
    static double loadDelay();
    // While the message is not empty, every load that completes fails with it.
    static void SetFailure(std::string message);
    static const std::string& failure();
    static void SetInterstitialSeconds(double seconds);
    // Back to a fresh start: not initialised, default settings, no pending loads or events,
    // no card. Ads still alive stay registered.
    static void Reset();

    // The frame hook: `realtime` is the unscaled time since start-up (seconds).
    static void Tick(double realtime);

    // --- what is on screen, in screen pixels with the origin at the top left
    struct Placeholder {
        bool visible = false;
        Rect rect;
        const char* label = "";
    };
    // The newest visible banner: a strip of its pixel size, centred, at its edge.
    static Placeholder BannerPlaceholder();
    // While an interstitial is up the whole screen belongs to it: the placeholder widgets
    // dim everything and show this card over it.
    static Placeholder InterstitialPlaceholder();
    // The id of the interstitial whose card is up, 0 when none is.
    static uint64_t interstitialOnScreen();
    // A tap routed to the ads before the game sees it. With a card up every tap is the
    // ad's: on the card it is a click (leaving the application, then closed), elsewhere
    // it closes the card. A tap on a visible banner is a click on it (opening, leaving the
    // application, closed). Returns whether the ads took the tap.
    static bool TapAt(glm::vec2 px);
    // The device back key routed to the ads before the game sees it. A phone's full-screen
    // ad takes the back key itself, so with a card up it closes the card (no click) and
    // returns true: the game hears no back that frame. Otherwise false.
    static bool Back();

    // Ads created and neither destroyed nor deleted.
    static std::size_t liveAdCount();

  private:
    friend class BannerView;
    friend class InterstitialAd;
    enum class EventKind { Loaded, FailedToLoad, Opening, Closed, LeavingApplication };
    struct State;
    static State& state();

    static uint64_t Register(BannerView* banner);
    static uint64_t Register(InterstitialAd* interstitial);
    // Drops the ad's pending load; its queued events are dropped when they come up.
    static void Unregister(uint64_t id);
    static void RequestLoad(uint64_t id);
    static bool ShowCard(uint64_t id);
    static void Queue(uint64_t id, EventKind kind, std::string message = {});
    static void Deliver(uint64_t id, EventKind kind, const std::string& message);
    static void CloseCard(bool clicked);
};

}  // namespace engine
