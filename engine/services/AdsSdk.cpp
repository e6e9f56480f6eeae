// The ads stand-in's registry of live ads, simulated loads, the interstitial card and the
// event queue handed out once per frame.
#include "engine/services/AdsSdk.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/services/AdsBannerView.h"
#include "engine/services/AdsInterstitialAd.h"
#include "engine/tasks/Time.h"

namespace engine {
namespace {

// Fixed 1/60 s steps summed in doubles land a hair below round delays.
constexpr double kTimeTolerance = 1e-6;

// The card covers this share of the screen, centred; the rest is dimmed backdrop.
constexpr float kCardWidthShare = 0.8f;
constexpr float kCardHeightShare = 0.6f;

constexpr const char* kBannerLabel = "Ad - test banner";
constexpr const char* kCardLabel = "Ad - test interstitial (tap to close)";

constexpr const char* kNotInitialised = "the ads service has not been initialised";
constexpr const char* kNoUnitId = "the ad unit id is empty";

// The right and bottom edges are outside: with x = 0 and width = 100, 99.9 is in and 100 is not.
bool Contains(const Rect& r, glm::vec2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

}  // namespace

// Everything the static calls share. Ads, loads, events and the card refer to each other by id,
// not by pointer, so an ad can disappear while the others still mention it; Find then returns null
// and the leftover is dropped.
struct AdsSdk::State {
    // Exactly one of the two pointers is set, depending on which Register made the entry. The ads
    // are not owned.
    struct Entry {
        uint64_t id;
        BannerView* banner;
        InterstitialAd* interstitial;
    };
    struct Load {
        uint64_t id;
        double requestedAt;  // unscaled s
    };
    struct Event {
        uint64_t id;
        EventKind kind;
        std::string message;
    };
    struct Card {
        uint64_t id = 0;  // 0: no card
        double shownAt = 0.0;
    };

    bool initialized = false;
    std::string appId;
    float deviceScale = 0.f;  // 0: from the screen
    double loadDelay = kDefaultLoadDelay;
    double interstitialSeconds = kDefaultInterstitialSeconds;
    std::string failure;

    // Starts at 1 because a card id of 0 means that no card is up.
    uint64_t nextId = 1;
    std::vector<Entry> ads;      // creation order
    std::vector<Load> loads;     // request order
    std::vector<Event> queue;    // happened since the last Tick
    std::vector<Event> handing;  // being handed out; kept to reuse its storage
    Card card;

    // The pointer goes into the ads vector, so it is valid only until an ad is registered or
    // unregistered.
    Entry* Find(uint64_t id) {
        for (Entry& e : ads) {
            if (e.id == id) return &e;
        }
        return nullptr;
    }
    void DropLoad(uint64_t id) {
        loads.erase(
            std::remove_if(loads.begin(), loads.end(), [id](const Load& l) { return l.id == id; }),
            loads.end());
    }
};

// Created on first use, so ads can register without any set-up call. It lasts across scenes.
AdsSdk::State& AdsSdk::state() {
    static State s;
    return s;
}

void AdsSdk::Initialize(std::string appId) {
    State& s = state();
    s.initialized = true;
    s.appId = std::move(appId);
}

bool AdsSdk::initialized() {
    return state().initialized;
}

const std::string& AdsSdk::appId() {
    return state().appId;
}

// A scale that was set wins. Otherwise it follows the screen width: twice the reference width
// gives 2, and anything narrower than the reference gives 1.
float AdsSdk::deviceScale() {
    const float set = state().deviceScale;
    if (set > 0.f) return set;
    return std::max(1.f, static_cast<float>(App::screenSize().x) / kReferenceWidthDp);
}

void AdsSdk::SetDeviceScale(float scale) {
    // Zero or a negative scale removes the override and returns to the screen's own value.
    state().deviceScale = scale > 0.f ? scale : 0.f;
}

// Negative delays become 0. Tick reads the value each time, so a change also affects loads already
// waiting.
void AdsSdk::SetLoadDelay(double seconds) {
    state().loadDelay = std::max(0.0, seconds);
}

double AdsSdk::loadDelay() {
    return state().loadDelay;
}

// A non-empty message makes loads fail with that text when they fall due; an empty one lets them
// succeed. It stays in force until it is changed or Reset runs.
void AdsSdk::SetFailure(std::string message) {
    state().failure = std::move(message);
}

const std::string& AdsSdk::failure() {
    return state().failure;
}

void AdsSdk::SetInterstitialSeconds(double seconds) {
    state().interstitialSeconds = std::max(0.0, seconds);
}

// Restores the settings and drops loads, queued events and the card, without raising events for
// them. The ads list and nextId are kept, because live ad objects still hold their ids and
// unregister with them later.
void AdsSdk::Reset() {
    State& s = state();
    s.initialized = false;
    s.appId.clear();
    s.deviceScale = 0.f;
    s.loadDelay = kDefaultLoadDelay;
    s.interstitialSeconds = kDefaultInterstitialSeconds;
    s.failure.clear();
    s.loads.clear();
    s.queue.clear();
    s.card = {};
}

uint64_t AdsSdk::Register(BannerView* banner) {
    State& s = state();
    s.ads.push_back({s.nextId, banner, nullptr});
    // The entry above took the same value before this increment, so the entry and the returned id
    // agree. Ids are not reused, which keeps a late event from reaching a newer ad.
    return s.nextId++;
}

uint64_t AdsSdk::Register(InterstitialAd* interstitial) {
    State& s = state();
    s.ads.push_back({s.nextId, nullptr, interstitial});
    return s.nextId++;
}

// Events still queued for the id are left in place, as Deliver skips ids it cannot find. The card
// is left alone too, so it can stay up after its ad is gone.
void AdsSdk::Unregister(uint64_t id) {
    State& s = state();
    s.DropLoad(id);
    s.ads.erase(std::remove_if(s.ads.begin(), s.ads.end(),
                               [id](const State::Entry& e) { return e.id == id; }),
                s.ads.end());
}

// An ad has at most one load waiting. Asking again removes the old one, restarts the delay and
// moves the ad to the back of the order.
void AdsSdk::RequestLoad(uint64_t id) {
    State& s = state();
    s.DropLoad(id);
    s.loads.push_back({id, Time::realtimeSinceStartup()});
}

// Only one card can be up at a time; false tells the caller to leave its state unchanged. The
// Opening event waits in the queue for Tick.
bool AdsSdk::ShowCard(uint64_t id) {
    State& s = state();
    if (s.card.id != 0) return false;
    s.card = {id, Time::realtimeSinceStartup()};
    Queue(id, EventKind::Opening);
    return true;
}

uint64_t AdsSdk::interstitialOnScreen() {
    return state().card.id;
}

void AdsSdk::Queue(uint64_t id, EventKind kind, std::string message) {
    state().queue.push_back({id, kind, std::move(message)});
}

// Shared end for a tap, the back action and the timeout. The id is copied before the card is
// cleared. If the ad has been destroyed, only the state change is skipped; its events are still
// queued and later dropped by Deliver.
void AdsSdk::CloseCard(bool clicked) {
    State& s = state();
    const uint64_t id = s.card.id;
    if (id == 0) return;
    s.card = {};
    if (State::Entry* e = s.Find(id); e && e->interstitial) e->interstitial->FinishShow();
    // Queued before Closed, so a click reports leaving the application first and closing second.
    if (clicked) Queue(id, EventKind::LeavingApplication);
    Queue(id, EventKind::Closed);
}

// Settles due loads, then the card's timeout, then hands out events. Because delivery comes last,
// what the first two steps queue is reported in this same call. The time passed in must come from
// the same clock as Time::realtimeSinceStartup, which stamps loads and cards.
void AdsSdk::Tick(double realtime) {
    State& s = state();

    // Loads that are due, in the order they were asked for.
    std::size_t kept = 0;
    // Loads still waiting are packed to the front in order; finished ones and those without an ad
    // are left behind and cut off by the resize.
    for (std::size_t i = 0; i < s.loads.size(); ++i) {
        State::Load& load = s.loads[i];
        // A new scene restarts the clock; a load from before counts from the restart.
        load.requestedAt = std::min(load.requestedAt, realtime);
        State::Entry* e = s.Find(load.id);
        if (!e) continue;
        // The tolerance lets a load with a delay of 1 finish at 0.9999999 rather than one frame
        // later.
        if (realtime + kTimeTolerance < load.requestedAt + s.loadDelay) {
            s.loads[kept++] = load;
            continue;
        }
        const std::string& unitId = e->banner ? e->banner->adUnitId() : e->interstitial->adUnitId();
        std::string message;
        // The first reason that applies wins: not initialised, then a missing unit id, then the
        // configured failure.
        if (!s.initialized) {
            message = kNotInitialised;
        } else if (unitId.empty()) {
            message = kNoUnitId;
        } else {
            message = s.failure;
        }
        // Must be read before the message is moved into the queue below. The ad's state changes
        // here, ahead of its event, so a handler already sees the result.
        const bool loaded = message.empty();
        if (e->banner) e->banner->FinishLoad(loaded);
        if (e->interstitial) e->interstitial->FinishLoad(loaded);
        Queue(load.id, loaded ? EventKind::Loaded : EventKind::FailedToLoad, std::move(message));
    }
    s.loads.resize(kept);

    if (s.card.id != 0 && realtime + kTimeTolerance >= s.card.shownAt + s.interstitialSeconds) {
        CloseCard(false);
    }

    // Handlers may create, load, show or destroy ads: what they raise waits in the queue
    // for the next Tick, and each event looks its ad up again when its turn comes.
    s.handing.swap(s.queue);
    for (const State::Event& ev : s.handing) Deliver(ev.id, ev.kind, ev.message);
    s.handing.clear();
}

// Finds the ad by id and picks the handler for this kind of event. The entry is not used once a
// handler runs, since the handler may change the ads list.
void AdsSdk::Deliver(uint64_t id, EventKind kind, const std::string& message) {
    State::Entry* e = state().Find(id);
    if (!e) return;
    // Copies, so a handler that destroys or deletes its own ad does not pull the
    // function out from under itself.
    std::function<void()> plain;
    std::function<void(const std::string&)> failed;
    if (BannerView* b = e->banner) {
        switch (kind) {
            case EventKind::Loaded:
                plain = b->onAdLoaded;
                break;
            case EventKind::FailedToLoad:
                failed = b->onAdFailedToLoad;
                break;
            case EventKind::Opening:
                plain = b->onAdOpening;
                break;
            case EventKind::Closed:
                plain = b->onAdClosed;
                break;
            case EventKind::LeavingApplication:
                plain = b->onAdLeavingApplication;
                break;
        }
    } else if (InterstitialAd* a = e->interstitial) {
        switch (kind) {
            case EventKind::Loaded:
                plain = a->onAdLoaded;
                break;
            case EventKind::FailedToLoad:
                failed = a->onAdFailedToLoad;
                break;
            case EventKind::Opening:
                plain = a->onAdOpening;
                break;
            case EventKind::Closed:
                plain = a->onAdClosed;
                break;
            case EventKind::LeavingApplication:
                plain = a->onAdLeavingApplication;
                break;
        }
    }
    // At most one of the two is set, and a handler nobody assigned is skipped. The message stays
    // valid during the call because handlers add to the queue, not to the list being handed out.
    if (plain) plain();
    if (failed) failed(message);
}

AdsSdk::Placeholder AdsSdk::BannerPlaceholder() {
    const State& s = state();
    // Searches from the newest ad back, so only the latest visible banner is drawn even when
    // several are.
    for (auto it = s.ads.rbegin(); it != s.ads.rend(); ++it) {
        const BannerView* b = it->banner;
        if (!b || !b->isVisible()) continue;
        const glm::vec2 screen(App::screenSize());
        const float w = b->GetWidthInPixels();
        const float h = b->GetHeightInPixels();
        const float y = b->position() == AdPosition::Bottom ? screen.y - h : 0.f;
        // Centred across the screen and flush with its edge: on 1080 x 1920, a 960 x 150 banner at
        // the bottom lands at x = 60, y = 1770.
        return {true, Rect{(screen.x - w) * 0.5f, y, w, h}, kBannerLabel};
    }
    return {};
}

AdsSdk::Placeholder AdsSdk::InterstitialPlaceholder() {
    if (state().card.id == 0) return {};
    const glm::vec2 screen(App::screenSize());
    const float w = screen.x * kCardWidthShare;
    const float h = screen.y * kCardHeightShare;
    // On a 1000 x 2000 screen the card is 800 x 1200 and starts at (100, 400).
    return {true, Rect{(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h}, kCardLabel};
}

// Returns whether the ads took the tap, so the caller can keep it from the game.
bool AdsSdk::TapAt(glm::vec2 px) {
    State& s = state();
    if (s.card.id != 0) {
        // While a card is up it takes every tap. Inside the card counts as a click; on the
        // backdrop it only closes.
        CloseCard(Contains(InterstitialPlaceholder().rect, px));
        return true;
    }
    const Placeholder banner = BannerPlaceholder();
    if (!banner.visible || !Contains(banner.rect, px)) return false;
    // The placeholder is the newest visible banner.
    for (auto it = s.ads.rbegin(); it != s.ads.rend(); ++it) {
        // Uses the same order and test as BannerPlaceholder, so the events go to the banner whose
        // rectangle was hit.
        if (it->banner && it->banner->isVisible()) {
            Queue(it->id, EventKind::Opening);
            Queue(it->id, EventKind::LeavingApplication);
            Queue(it->id, EventKind::Closed);
            break;
        }
    }
    return true;
}

// Closes the card without counting a click; false means there was none and the back action is free
// for other use.
bool AdsSdk::Back() {
    if (state().card.id == 0) return false;
    CloseCard(false);
    return true;
}

// Counts registered ads: a destroyed one no longer counts, even while its object exists.
std::size_t AdsSdk::liveAdCount() {
    return state().ads.size();
}

}  // namespace engine
