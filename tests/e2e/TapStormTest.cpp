// Random tap storms on the real scene, headless: taps on every tile, button and level cell,
// taps anywhere, drags and the back key, at random frames (fades, entry animations,
// removals, pause and result screens included), with the invariants that must always hold
// checked after every frame. A failure names the seed, the frame and the last events, and
// the storm of a seed is the same on every run, so it replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "board/TypeAction.h"
#include "board/bar.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/App.h"
#include "engine/services/Random.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/tasks/Time.h"
#include "engine/ui/PointerRouter.h"
#include "flow/FaderControl.h"
#include "flow/InGameScript.h"
#include "flow/ItemUnit.h"
#include "flow/LostScript.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/PauseScript.h"
#include "flow/SelectLevelClickButton.h"
#include "flow/SelectLevelScript.h"
#include "flow/StartGameScript.h"
#include "level/CuberCreater.h"
#include "platform/headless/HeadlessDriver.h"
#include "presentation/Boxlet.h"
#include "scene/GameScene.h"
#include "tests/GameWorld.h"
#include "widgets/OnClickCanvasButton.h"

namespace {

using engine::Node;
using game::MainState;

// Ten seeds of 10^4 events each: 10^5 events, each seed its own test so they run side by side.
constexpr int kEventsPerSeed = 10000;
constexpr uint64_t kFirstSeed = 1;
#ifdef CRITTER_STORM_SEEDS
constexpr uint64_t kSeedCount = CRITTER_STORM_SEEDS;
#else
constexpr uint64_t kSeedCount = 10;
#endif
// Events kept for the failure message.
constexpr std::size_t kTailLength = 30;

// What the game shows, as the transition table names it.
enum class Screen { Home, Select, Playing, Paused, Over, Invalid };

const char* NameOf(Screen s) {
    switch (s) {
        case Screen::Home:
            return "Home";
        case Screen::Select:
            return "Select";
        case Screen::Playing:
            return "Ingame";
        case Screen::Paused:
            return "Ingame (paused)";
        case Screen::Over:
            return "GameOver";
        case Screen::Invalid:
            break;
    }
    return "no state of the table";
}

Screen ScreenNow(const game::TypeAction& rules) {
    switch (MainState::state) {
        case MainState::State::Home:
            return rules.isPause ? Screen::Invalid : Screen::Home;
        case MainState::State::Select:
            return rules.isPause ? Screen::Invalid : Screen::Select;
        case MainState::State::Ingame:
            return rules.isPause ? Screen::Paused : Screen::Playing;
        case MainState::State::GameOver:
            // A level that has ended can no longer be paused.
            return rules.isPause ? Screen::Invalid : Screen::Over;
        case MainState::State::Waiting:
            break;
    }
    return Screen::Invalid;
}

// The rows of the transition table, staying put included. Several rows can follow each
// other between two frames only through middle steps that run in the same frame.
bool Allowed(Screen from, Screen to) {
    if (from == to) return true;
    switch (from) {
        case Screen::Home:
            return to == Screen::Select || to == Screen::Playing;
        case Screen::Select:
            return to == Screen::Playing || to == Screen::Home;
        case Screen::Playing:
            return to == Screen::Paused || to == Screen::Over;
        case Screen::Paused:
            return to == Screen::Playing || to == Screen::Home;
        case Screen::Over:
            return to == Screen::Playing || to == Screen::Home;
        case Screen::Invalid:
            break;
    }
    return false;
}

enum class Kind { TapTile, TapButton, TapCell, TapAnywhere, Back, Press, Drag, Release, PlayerTap };

struct Event {
    uint64_t frame = 0;
    Kind kind = Kind::TapAnywhere;
    const Node* target = nullptr;  // what the event aimed at, if anything
    glm::vec2 px{0.f};
};

std::string Describe(const Event& e) {
    static const char* const kNames[] = {"tap tile", "tap button", "tap cell",
                                         "tap",      "back key",   "press",
                                         "drag to",  "release",    "player tap"};
    std::ostringstream os;
    os << "frame " << e.frame << ": " << kNames[static_cast<int>(e.kind)];
    if (e.target) {
        os << " '" << e.target->name() << "'";
        if (e.target->parent()) os << " under '" << e.target->parent()->name() << "'";
    }
    if (e.kind != Kind::Back) os << " at (" << e.px.x << ", " << e.px.y << ")";
    return os.str();
}

// What a storm went through, so a storm that never reaches a screen does not pass unseen.
struct Coverage {
    std::array<uint64_t, 6> frames{};  // per Screen
    int wins = 0;
    int losses = 0;
    int pauses = 0;
    int removals = 0;
    int eventsDuringFades = 0;
    int eventsDuringEntry = 0;     // in a level whose input gate is still closed
    int eventsDuringRemovals = 0;  // a removed tile still on screen
    int exits = 0;                 // the exit button asked the app to quit
};

// Globals the scene reaches, installed before it is built and restored after it is gone.
struct StormWorld {
    game::test::GameWorld globals;
    int urlsOpened = 0;
    explicit StormWorld(uint64_t seed) : globals(seed) {
        engine::App::SetUrlHandler([this](const std::string&) {
            ++urlsOpened;
            return true;
        });
    }
    ~StormWorld() { engine::App::SetUrlHandler(nullptr); }
};

class Storm {
  public:
    explicit Storm(uint64_t seed) : seed_(seed), world_(seed), rng_(seed), player_(seed) {
        game::GameScene::Build(scene_);
        scene_.Awaken();
        scene_.RunFrame(engine::HeadlessDriver::kStep);  // scene start: tiles, home screen
        board_ = game::MainObjControl::Instant();
        canvas_ = game::MainCanvas::Main();
        Collect(scene_.root());
        for (int r = 1; r < board_->cubeCreater->numberRow - 1; ++r) {
            for (int c = 1; c < board_->cubeCreater->numberCol - 1; ++c) {
                createdTiles_.push_back(board_->cubeCreater->listBoxlet(r, c));
            }
        }
        std::sort(createdTiles_.begin(), createdTiles_.end());
        previous_ = ScreenNow(*board_->typeAction);
    }

    // Sends `events` events at random frames, checking the invariants after every frame.
    // Returns the first broken invariant with where it broke, or nothing.
    std::string Run(int events) {
        if (tiles_.empty() || buttons_.empty() || cells_.empty()) return "the scene has no targets";
        const std::string broken = Check();
        if (!broken.empty()) return Report(broken);
        while (sent_ < events) {
            if (phaseLeft_-- <= 0) NewPhase();
            SendOne();
            if (Chance(0.05)) SendOne();  // a second finger in the same frame
            for (int frames = 1 + Gap(); frames > 0; --frames) {
                if (const std::string failure = Step(); !failure.empty()) return failure;
            }
        }
        return "";
    }

    const Coverage& coverage() const { return coverage_; }
    int urlsOpened() const { return world_.urlsOpened; }

  private:
    // A storm changes mood every few hundred events: a player who clears the board, a
    // child hitting everything, someone hammering the buttons and the back key.
    enum class Mood { Player, Chaos, Buttons };

    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    void Collect(Node& n) {
        if (n.GetComponent<game::Boxlet>()) tiles_.push_back(&n);
        if (n.GetComponent<game::ItemUnit>()) cells_.push_back(&n);
        if (game::OnClickCanvasButton* b = n.GetComponent<game::OnClickCanvasButton>()) {
            locks_.push_back({b, -1.0});
        }
        if (n.GetComponent<game::OnClickCanvasButton>() ||
            n.GetComponent<game::SelectLevelClickButton>()) {
            buttons_.push_back(&n);
        }
        for (std::size_t i = 0; i < n.childCount(); ++i) Collect(n.child(i));
    }

    void NewPhase() {
        const int m = Between(0, 9);
        mood_ = m < 5 ? Mood::Player : m < 8 ? Mood::Chaos : Mood::Buttons;
        phaseLeft_ = Between(50, 400);
    }

    // Frames until the next event: mostly at once or within a few frames, now and then a
    // pause long enough for a fade, a slide or the star show, rarely long enough for the
    // level's time to run out.
    int Gap() {
        if (Chance(1.0 / 1500.0)) return Between(1000, 20000);
        const int g = Between(0, 99);
        if (g < 35) return 0;
        if (g < 75) return Between(1, 3);
        if (g < 95) return Between(4, 20);
        return Between(21, 120);
    }

    Kind Draw() {
        struct Weighted {
            Kind kind;
            int player, chaos, buttons;
        };
        static constexpr Weighted kWeights[] = {
            {Kind::PlayerTap, 85, 10, 5},  {Kind::TapTile, 8, 25, 5},
            {Kind::TapButton, 3, 20, 50},  {Kind::TapCell, 1, 10, 10},
            {Kind::TapAnywhere, 1, 15, 5}, {Kind::Back, 1, 5, 20},
            {Kind::Press, 1, 5, 2},        {Kind::Drag, 0, 5, 2},
            {Kind::Release, 0, 5, 1},
        };
        auto weight = [this](const Weighted& w) {
            return mood_ == Mood::Player ? w.player : mood_ == Mood::Chaos ? w.chaos : w.buttons;
        };
        int total = 0;
        for (const Weighted& w : kWeights) total += weight(w);
        int pick = Between(0, total - 1);
        for (const Weighted& w : kWeights) {
            if ((pick -= weight(w)) < 0) return w.kind;
        }
        return Kind::TapAnywhere;
    }

    // Mostly something on screen; now and then something hidden, whose place on the
    // screen then gets the tap.
    Node* Pick(const std::vector<Node*>& nodes) {
        if (Chance(0.8)) {
            shown_.clear();
            for (Node* n : nodes) {
                if (n->activeInHierarchy()) shown_.push_back(n);
            }
            if (!shown_.empty())
                return shown_[static_cast<std::size_t>(
                    Between(0, static_cast<int>(shown_.size()) - 1))];
        }
        return nodes[static_cast<std::size_t>(Between(0, static_cast<int>(nodes.size()) - 1))];
    }

    glm::vec2 AnyPoint() {
        const glm::ivec2 screen = engine::App::screenSize();
        return {static_cast<float>(Between(0, screen.x - 1)),
                static_cast<float>(Between(0, screen.y - 1))};
    }

    glm::vec2 PointOf(const Node& n) {
        const std::optional<glm::vec2> p = driver_.ScreenPointOf(const_cast<Node&>(n));
        return p ? *p : AnyPoint();
    }

    void Tap(glm::vec2 px) {
        router_.Press(px);
        router_.Release(px);
    }

    void SendOne() {
        Event e;
        e.frame = engine::Time::frameCount();
        e.kind = Draw();
        switch (e.kind) {
            case Kind::PlayerTap:
                // The built-in player's next tap; its own pacing is skipped, the storm's
                // gaps set the pace. With nothing to tap it hits a tile like anyone else.
                playerClock_ += 10.0;
                e.target = player_.NextTap(playerClock_);
                if (!e.target) {
                    e.kind = Kind::TapTile;
                    e.target = Pick(tiles_);
                }
                e.px = PointOf(*e.target);
                Tap(e.px);
                break;
            case Kind::TapTile:
            case Kind::TapButton:
            case Kind::TapCell: {
                const std::vector<Node*>& from = e.kind == Kind::TapTile     ? tiles_
                                                 : e.kind == Kind::TapButton ? buttons_
                                                                             : cells_;
                e.target = Pick(from);
                e.px = PointOf(*e.target);
                Tap(e.px);
                break;
            }
            case Kind::TapAnywhere:
                e.px = AnyPoint();
                Tap(e.px);
                break;
            case Kind::Back:
                engine::Input::QueueBack();
                break;
            case Kind::Press:
                e.px = Chance(0.5) ? AnyPoint() : PointOf(*Pick(buttons_));
                router_.Press(e.px);
                break;
            case Kind::Drag:
                e.px = AnyPoint();
                router_.Move(e.px);
                break;
            case Kind::Release:
                e.px = AnyPoint();
                router_.Release(e.px);
                break;
        }
        Note(e);
        ++sent_;
    }

    void Note(const Event& e) {
        const game::FaderControl* fader = canvas_->faderScript;
        if (fader && fader->image && fader->image->enabled()) {
            ++coverage_.eventsDuringFades;
        } else if (MainState::state == MainState::State::Ingame && !MainState::allowButton) {
            ++coverage_.eventsDuringEntry;
        }
        if (removalOnScreen_) ++coverage_.eventsDuringRemovals;
        if (tail_.size() == kTailLength) tail_.erase(tail_.begin());
        tail_.push_back(e);
    }

    std::string Step() {
        scene_.RunFrame(engine::HeadlessDriver::kStep);
        if (engine::App::quitRequested()) {
            // A phone app would close; the storm goes on with the scene as it is.
            ++coverage_.exits;
            engine::App::ClearQuit();
        }
        const std::string broken = Check();
        return broken.empty() ? broken : Report(broken);
    }

    std::string Report(const std::string& broken) const {
        std::ostringstream os;
        os << "seed " << seed_ << ", after frame " << engine::Time::frameCount() << " (" << sent_
           << " events sent): " << broken << "\nlast events:";
        for (const Event& e : tail_) os << "\n  " << Describe(e);
        return os.str();
    }

    static bool IsUnder(const Node& n, const Node& ancestor) {
        for (const Node* p = &n; p; p = p->parent()) {
            if (p == &ancestor) return true;
        }
        return false;
    }

    // Up, or on its way up, by its own motions; a sinking tile is on its way to rest. The
    // entry animation moves tiles too, but never to a raised height, and only while the
    // input gate is still shut or just opening.
    static bool Raised(const game::Boxlet& tile) {
        if (tile.isMoveDown) return false;
        const float top = std::min(tile.toUp, tile.toUpFind);
        return tile.isMoveUp || tile.State == game::Boxlet::state::selecting ||
               tile.node()->position().y >= top - 1e-3f;
    }
    // The player's choice, or one of the hint's two cells.
    static bool ChosenOrHinted(const game::TypeAction& rules, int r, int c) {
        const game::Vec2 cell(r, c);
        return (rules.pos1 && *rules.pos1 == cell) || (rules.found0 && *rules.found0 == cell) ||
               (rules.found1 && *rules.found1 == cell);
    }

    static std::string Cell(int r, int c) {
        // Not a literal + a temporary: g++ 12 at -O3 misreads that as an overlapping copy.
        return std::string(1, '(').append(std::to_string(r)) + ", " + std::to_string(c) + ")";
    }

    // The invariants; the first one broken, or nothing.
    std::string Check() {
        const game::TypeAction& rules = *board_->typeAction;
        const game::CuberCreater& creater = *board_->cubeCreater;
        const auto& nodes = creater.listBoxlet;
        const auto& scripts = creater.listScipt;
        const int rows = creater.numberRow;
        const int cols = creater.numberCol;
        if (rules.row != rows || rules.col != cols || rules.listBoxlet != &nodes ||
            rules.listScipt != &scripts) {
            return "the board rules do not work on the builder's grids";
        }

        // Every tile object sits in exactly one inner cell, and each cell's component is
        // its node's.
        cellTiles_.clear();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const bool inner = r > 0 && r < rows - 1 && c > 0 && c < cols - 1;
                if (!inner) {
                    if (nodes(r, c) || scripts(r, c))
                        return "a tile sits on ring cell " + Cell(r, c);
                    if (rules.map(r, c)) return "map is true on ring cell " + Cell(r, c);
                    continue;
                }
                if (!nodes(r, c) || nodes(r, c)->GetComponent<game::Boxlet>() != scripts(r, c)) {
                    return "cell " + Cell(r, c) + " has no tile, or a component not its node's";
                }
                cellTiles_.push_back(nodes(r, c));
            }
        }
        std::sort(cellTiles_.begin(), cellTiles_.end());
        if (cellTiles_ != createdTiles_) return "a tile object was lost or duplicated";

        // While a level is on the board: map marks exactly the live tiles, each in its
        // own cell, and each kind on the board is there an even number of times; once the
        // tiles are in, no live tile is raised without a choice or a hint holding it up.
        const bool levelOn = MainState::state == MainState::State::Ingame ||
                             MainState::state == MainState::State::GameOver;
        bool removalOnScreen = false;
        if (levelOn) {
            kindCounts_.fill(0);
            for (int r = 1; r < rows - 1; ++r) {
                for (int c = 1; c < cols - 1; ++c) {
                    const game::Boxlet& tile = *scripts(r, c);
                    const bool live = !tile.isDie();
                    if (static_cast<bool>(rules.map(r, c)) != live) {
                        return "map is " + std::string(live ? "false" : "true") + " at " +
                               Cell(r, c) + " where " +
                               (live ? "a live tile sits" : "the tile is removed");
                    }
                    if (!live) {
                        removalOnScreen = removalOnScreen || nodes(r, c)->activeSelf();
                        continue;
                    }
                    if (tile.row != r || tile.col != c) {
                        return "the live tile at " + Cell(r, c) + " believes it is at (" +
                               std::to_string(tile.row) + ", " + std::to_string(tile.col) + ")";
                    }
                    if (!nodes(r, c)->activeSelf())
                        return "the live tile at " + Cell(r, c) + " is hidden";
                    if (tile.index < 0 || tile.index >= static_cast<int>(kindCounts_.size())) {
                        return "the tile at " + Cell(r, c) + " has kind " +
                               std::to_string(tile.index);
                    }
                    ++kindCounts_[static_cast<std::size_t>(tile.index)];
                    if (MainState::allowButton && Raised(tile) && !ChosenOrHinted(rules, r, c)) {
                        return "the tile at " + Cell(r, c) +
                               " is raised while nothing chooses or hints it";
                    }
                }
            }
            for (std::size_t k = 0; k < kindCounts_.size(); ++k) {
                if (kindCounts_[k] % 2 != 0) {
                    return "kind " + std::to_string(k) + " is on the board " +
                           std::to_string(kindCounts_[k]) + " times";
                }
            }
        }
        removalOnScreen_ = removalOnScreen;

        // Time stands still exactly while the pause screen is up.
        const bool pauseShown = canvas_->pauseScript->node()->activeSelf();
        const float scale = engine::Time::timeScale();
        if (scale != (rules.isPause ? 0.f : 1.f) || pauseShown != rules.isPause) {
            return "time scale " + std::to_string(scale) + " with the game " +
                   (rules.isPause ? "paused" : "not paused") + " and the pause screen " +
                   (pauseShown ? "shown" : "hidden");
        }

        // Every button on screen answers again soon after a tap. While time stands still
        // only the pause screen's own buttons must: the others are under it, locked by
        // design until time runs again.
        const double realNow = engine::Time::realtimeSinceStartup();
        const Node* pausePanel = canvas_->pauseScript->node();
        for (Lock& lock : locks_) {
            Node* n = lock.button->node();
            const bool mustAnswer = !rules.isPause || IsUnder(*n, *pausePanel);
            if (!lock.button->running || !n->activeInHierarchy() || !mustAnswer) {
                lock.since = -1.0;
            } else if (lock.since < 0.0) {
                lock.since = realNow;
            } else if (realNow - lock.since > kLongestLock) {
                return "button '" + n->name() + "' has taken no tap for " +
                       std::to_string(realNow - lock.since) + " s";
            }
        }

        const Screen now = ScreenNow(rules);
        if (now == Screen::Invalid || !Allowed(previous_, now)) {
            return std::string("the state went from ") + NameOf(previous_) + " to " + NameOf(now) +
                   " (state " + std::to_string(static_cast<int>(MainState::state)) +
                   (rules.isPause ? ", paused)" : ")");
        }
        Count(now, rules);
        previous_ = now;
        return "";
    }

    void Count(Screen now, const game::TypeAction& rules) {
        ++coverage_.frames[static_cast<std::size_t>(now)];
        if (previous_ == Screen::Playing && now == Screen::Over) {
            if (rules.number >= rules.winValue) {
                ++coverage_.wins;
            } else {
                ++coverage_.losses;
            }
        }
        if (previous_ == Screen::Playing && now == Screen::Paused) ++coverage_.pauses;
        if (rules.number > removed_) coverage_.removals += rules.number - removed_;
        removed_ = rules.number;
    }

    uint64_t seed_;
    StormWorld world_;  // first: outlives the scene
    engine::Scene scene_;
    engine::HeadlessDriver driver_{scene_};
    engine::PointerRouter router_{scene_};
    std::mt19937_64 rng_;
    game::Autoplayer player_;
    double playerClock_ = 0.0;  // s
    game::MainObjControl* board_ = nullptr;
    game::MainCanvas* canvas_ = nullptr;

    // A button's grow, shrink and lock take half a second; this is far beyond.
    static constexpr double kLongestLock = 3.0;  // s of real time
    struct Lock {
        game::OnClickCanvasButton* button;
        double since;  // s of real time the button has been locked, -1 while it is not
    };
    std::vector<Lock> locks_;
    std::vector<Node*> tiles_;
    std::vector<Node*> buttons_;
    std::vector<Node*> cells_;
    std::vector<Node*> shown_;         // scratch of Pick
    std::vector<Node*> createdTiles_;  // sorted
    std::vector<Node*> cellTiles_;     // scratch of Check
    std::array<int, game::CuberCreater::kMaxKinds> kindCounts_{};

    Mood mood_ = Mood::Player;
    int phaseLeft_ = 0;
    int sent_ = 0;
    std::vector<Event> tail_;
    Screen previous_ = Screen::Home;
    int removed_ = 0;
    bool removalOnScreen_ = false;
    Coverage coverage_;
};

class TapStormTest : public ::testing::TestWithParam<uint64_t> {};

TEST_P(TapStormTest, EveryFrameOfARandomTapStormKeepsTheBoardTimeAndStateInvariants) {
    Storm storm(GetParam());
    const std::string failure = storm.Run(kEventsPerSeed);
    ASSERT_TRUE(failure.empty()) << failure;

    // The storm went where the faults hide: every screen, both level ends, the pause,
    // removals, and taps while fades and entry animations ran.
    const Coverage& c = storm.coverage();
    std::ostringstream figures;
    figures << "frames home " << c.frames[0] << ", select " << c.frames[1] << ", playing "
            << c.frames[2] << ", paused " << c.frames[3] << ", over " << c.frames[4] << "; wins "
            << c.wins << ", losses " << c.losses << ", pauses " << c.pauses << ", removals "
            << c.removals << "; events during fades " << c.eventsDuringFades << ", entries "
            << c.eventsDuringEntry << ", removals " << c.eventsDuringRemovals << "; exits "
            << c.exits << ", urls " << storm.urlsOpened();
    RecordProperty("coverage", figures.str());
    std::printf("seed %llu: %s\n", static_cast<unsigned long long>(GetParam()),
                figures.str().c_str());
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(c.frames[static_cast<std::size_t>(i)], 0u) << figures.str();
    EXPECT_GT(c.wins + c.losses, 0) << figures.str();
    EXPECT_GT(c.pauses, 0) << figures.str();
    EXPECT_GT(c.removals, 0) << figures.str();
    EXPECT_GT(c.eventsDuringFades, 0) << figures.str();
    EXPECT_GT(c.eventsDuringEntry, 0) << figures.str();
    EXPECT_GT(c.eventsDuringRemovals, 0) << figures.str();
}

INSTANTIATE_TEST_SUITE_P(Seeds, TapStormTest, ::testing::Range(kFirstSeed, kFirstSeed + kSeedCount),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

// The faults the storms found, each replayed as the few taps that showed it, on the real
// scene through screen taps.
class StormFindingTest : public ::testing::Test {
  protected:
    StormWorld world{5};
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    game::MainCanvas* canvas = nullptr;

    StormFindingTest() {
        game::GameScene::Build(scene);
        scene.Awaken();
        driver.Step();
        canvas = game::MainCanvas::Main();
    }

    game::TypeAction& rules() const { return *game::MainObjControl::Instant()->typeAction; }
    Node* pausePanel() const { return canvas->pauseScript->node(); }

    static Node* Find(Node& under, const std::string& name) {
        if (under.name() == name && under.activeInHierarchy()) return &under;
        for (std::size_t i = 0; i < under.childCount(); ++i) {
            if (Node* n = Find(under.child(i), name)) return n;
        }
        return nullptr;
    }
    // A tap where the button shows; the button acts when its grow ends, frames later.
    void Tap(const engine::Component& panel, const std::string& button) {
        Node* n = Find(*panel.node(), button);
        ASSERT_NE(n, nullptr) << button << " is not on screen";
        driver.TapScreen(*driver.ScreenPointOf(*n));
    }
    // Until the button's action has had time to start its fade and that fade is over.
    void Settle() {
        driver.StepSeconds(0.2);
        for (int i = 0; i < 600 && canvas->faderScript->fading(); ++i) driver.Step();
        ASSERT_FALSE(canvas->faderScript->fading());
    }
    void StartLevelAndPause() {
        Tap(*canvas->startGameScript, "ContinueButton");
        Settle();
        for (int i = 0; i < 600 && !MainState::allowButton; ++i) driver.Step();
        ASSERT_TRUE(MainState::allowButton);
        Tap(*canvas->inGameScript, "PauseButton");
        Settle();
        ASSERT_TRUE(rules().isPause);
    }
    void ExpectPlayingUnpaused() const {
        EXPECT_EQ(MainState::state, MainState::State::Ingame);
        EXPECT_FALSE(rules().isPause);
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_FALSE(pausePanel()->activeSelf());
    }
};

TEST_F(StormFindingTest, ContinueThenPlayTappedTogetherOnTheHomeScreenOnlyStartTheLevel) {
    // Both taps land before the first button acts and its fade covers the screen.
    Tap(*canvas->startGameScript, "ContinueButton");
    Tap(*canvas->startGameScript, "PlayButton");
    Settle();
    EXPECT_EQ(MainState::state, MainState::State::Ingame);
    EXPECT_FALSE(canvas->selectLevelScript->node()->activeSelf());
    EXPECT_TRUE(canvas->inGameScript->node()->activeSelf());
}

TEST_F(StormFindingTest, BackKeyRightAfterHomeOnThePauseScreenEndsAtHomeWithTimeRunning) {
    StartLevelAndPause();
    Tap(*canvas->pauseScript, "HomeButton");
    driver.StepSeconds(0.1);  // the home fade is darkening; the level is still on
    ASSERT_TRUE(canvas->faderScript->fading());
    driver.PressBack();
    Settle();
    EXPECT_EQ(MainState::state, MainState::State::Home);
    EXPECT_FALSE(rules().isPause);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(pausePanel()->activeSelf());
}

TEST_F(StormFindingTest, ResumeTappedJustBeforeTheBackKeyOnThePauseScreenStillResumes) {
    StartLevelAndPause();
    Tap(*canvas->pauseScript, "ResumeButton");
    driver.PressBack();  // before the resume button acts
    Settle();
    ExpectPlayingUnpaused();
}

TEST_F(StormFindingTest, PauseAskedAsTheTimeRunsOutLeavesTheLoseScreenUnpaused) {
    Tap(*canvas->startGameScript, "ContinueButton");
    Settle();
    game::bar& timer = *game::MainObjControl::Instant()->barScript;
    driver.StepSeconds(timer.durationIn + 3.0);  // the gate is open, the countdown under way
    ASSERT_TRUE(MainState::allowButton);
    Tap(*canvas->inGameScript, "PauseButton");
    driver.StepSeconds(0.1);
    ASSERT_TRUE(canvas->faderScript->fading());
    timer.timer = timer.duration - 0.05f;  // runs out while the pause fade darkens
    Settle();
    EXPECT_EQ(MainState::state, MainState::State::GameOver);
    EXPECT_TRUE(canvas->lostScript->node()->activeSelf());
    EXPECT_FALSE(rules().isPause);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(pausePanel()->activeSelf());
}

TEST_F(StormFindingTest, AReshuffleDuringARiseLowersTheTileItLetsGo) {
    Tap(*canvas->startGameScript, "ContinueButton");
    Settle();
    for (int i = 0; i < 600 && !MainState::allowButton; ++i) driver.Step();
    driver.StepSeconds(0.5);  // the last row of the entry has landed
    game::Boxlet& chosen = *(*rules().listScipt)(2, 2);
    driver.TapScreen(*driver.ScreenPointOf(*chosen.node()));
    Tap(*canvas->inGameScript, "ReshuffleButton");  // acts while the tile still rises
    driver.Step();
    ASSERT_TRUE(chosen.isMoveUp);
    driver.StepSeconds(1.0);
    EXPECT_FALSE(rules().pos1.has_value());
    const auto& tiles = *rules().listScipt;
    for (int r = 1; r < rules().row - 1; ++r) {
        for (int c = 1; c < rules().col - 1; ++c) {
            const game::Boxlet& t = *tiles(r, c);
            EXPECT_EQ(t.State, game::Boxlet::state::free) << "(" << r << ", " << c << ")";
            EXPECT_FLOAT_EQ(t.node()->position().y, t.toDown) << "(" << r << ", " << c << ")";
        }
    }
}

TEST_F(StormFindingTest, ATileRemovedWhileItSinksStaysRemoved) {
    // The storm's way there: a hinted tile is selected, the burst of an earlier pair takes
    // the hint down (the tile sinks), and the tile is paired before it lands.
    Tap(*canvas->startGameScript, "ContinueButton");
    Settle();
    game::Boxlet& tile = *(*rules().listScipt)(1, 1);
    tile.MoveUp(true);
    driver.StepSeconds(0.3);
    tile.MoveDown();
    driver.Step();
    tile.SetDie();
    driver.StepSeconds(0.3);
    EXPECT_TRUE(tile.isDie());
}

}  // namespace
