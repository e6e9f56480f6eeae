// Plays critter-link in its window through real X pointer events, the way a person would:
// it reads where things are from the game's --trace file, clicks them with xdotool and saves
// screenshots of what the X server shows.
//
//   critter_window_player win|lose|landscape|heights|keys OUTDIR -- GAME [GAME OPTIONS...]
//
// win:  home, selection, level 1 (music switched off at its start, paused and resumed once),
//       every pair removed to the win (the level's clock held meanwhile, so a slow machine
//       cannot lose it), back home and out through the Exit button.
// lose: a level started directly; one pair removed, then the time limit runs out: the one
//       run where the time is meant to run out, so its clock runs and the run waits for it.
// heights: a level started directly; a tile chosen and let go again, a pair refused, a hint
//       shown and taken down by choosing another tile: a screenshot of each next to the
//       untouched tiles (rest, select, deselect, mismatch, hint, hint-cancel), then the
//       game is closed.
// keys: home, selection, level 1 (the ring on the panel, paused by P and resumed), every
//       pair removed to the win (its clock held), the ad closed, back home and out through
//       Exit, all by key presses alone: the mouse is never touched. A screenshot of the ring
//       or the cursor on each screen (keys-*.png).
// landscape: in a wide window (the game letterboxed in it): every home button clicked, Rate
//       and More (their pages recorded by a stand-in opener in OUTDIR/opened), level 1 won
//       from Continue (its clock held, as in win), the selection from Play and back, and out
//       through Exit.
// Screenshots go to OUTDIR/*.png; OUTDIR/sound-segments names the stretches of the run, in
// seconds from the game's start, when only the music (music) and only the effects (effects)
// could be heard. Exits 0 when the game did all of it and exited cleanly.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "board/BoardCursor.h"
#include "board/GamePlaying.h"
#include "tests/window/TraceFollower.h"
#include "tests/window/XSession.h"

namespace window_test {
namespace {

using Clock = std::chrono::steady_clock;
using Pred = std::function<bool(const TraceBlock&)>;

// How long the game may take to answer a click (s): a few frames on a slow build, on a
// machine whose two cores are shared with the rest of the suite.
constexpr double kAnswer = 8.0;
// How long a screen change may take (s): a fade out and in, and an entry animation.
constexpr double kScreenChange = 30.0;
constexpr std::size_t kLevelOneTiles = 96;
// No new trace block for this long (s): the screen has come to rest and can be shot.
constexpr double kStill = 0.4;
// The same on a result screen: its stars come 0.3 s apart and grow for 0.8 s each.
constexpr double kResultStill = 1.2;
// Tries for a click whose answer does not come (a button still gated by its animation).
constexpr int kTries = 3;
// Longest stretch of a level the lose run waits through (s): level limits are at least
// 100 s, and a slow (sanitizer) build shows less game time per second.
constexpr double kLoseWait = 240.0;
// Shortest stretch of music or effects the sound check measures (s).
constexpr double kShortestSegment = 1.5;

class Player {
  public:
    explicit Player(std::string out) : out_(out), x_(out), trace_(out + "/trace") {}

    bool Launch(std::vector<std::string> game) {
        game.push_back("--trace");
        game.push_back(out_ + "/trace");
        started_ = Clock::now();
        return x_.Launch(game);
    }

    bool PlayLevelOneToAWin() {
        if (!WaitFor("the home screen", 30, Has("HomePanel/PlayButton"))) return false;
        firstBlock_ = Now();
        if (!Shot("home")) return false;
        // Long enough on the music alone for the sound check (see WriteSegments).
        std::this_thread::sleep_for(std::chrono::duration<double>(
            std::max(0.0, 2.0 * firstBlock_ + kShortestSegment - Now())));
        firstClick_ = Now();
        if (!TapButton("HomePanel/PlayButton") ||
            !WaitFor("the level selection", kScreenChange, [](const TraceBlock& b) {
                return b.screen == "Select" && b.cells.count(1) && b.cells.at(1).open;
            })) {
            return false;
        }
        if (!Shot("selection")) return false;
        // The cell zooms and the screen fades: the tap was taken once the selection is gone.
        if (!TapUntil(
                [](const TraceBlock& b) -> std::optional<glm::ivec2> {
                    if (!b.cells.count(1)) return std::nullopt;
                    return b.cells.at(1).at;
                },
                "level 1 to start", [](const TraceBlock& b) { return b.cells.empty(); }) ||
            !WaitFor("level 1 in play", kScreenChange, BoardSettled(kLevelOneTiles)) ||
            !Shot("level")) {
            return false;
        }

        // The music goes off here, so from now on only the effects can be heard. The button
        // shows it only by its picture: one click, checked in the prefs afterwards. It and
        // the pause button are clicked while the game is held, as two quick taps behind a
        // slow frame: each must still land where it was made.
        const auto& buttons = trace_.latest().buttons;
        const auto music = buttons.find("InGamePanel/MusicButton");
        const auto pause = buttons.find("InGamePanel/PauseButton");
        if (music == buttons.end() || pause == buttons.end()) return Fail("the panel's buttons");
        if (!x_.Hold(true) || !x_.Click(music->second) || !x_.Click(pause->second) ||
            !x_.Hold(false)) {
            return Fail("xdotool to click while the game is held");
        }
        musicOff_ = Now();

        if (!WaitFor("the pause screen", kScreenChange, Has("PausePanel/ResumeButton")) ||
            !Shot("pause") || !TapButton("PausePanel/ResumeButton") ||
            !WaitFor("the level again", kScreenChange, BoardSettled(kLevelOneTiles))) {
            return false;
        }

        const std::optional<int> removed = RemoveEveryPair();
        if (!removed) return false;
        std::printf("window player: %d pairs removed by clicks\n", *removed);
        if (!ReachResult("WinPanel/ContinueButton", "win", kScreenChange)) return false;
        return WriteSegments() && LeaveThroughHome("WinPanel/HomeButton");
    }

    bool LoseALevel() {
        if (!WaitFor("the level in play", 30, BoardSettled(0)) || !RemoveAPair(false)) {
            return false;
        }
        return ReachResult("LostPanel/TryAgainButton", "lose", kLoseWait) &&
               LeaveThroughHome("LostPanel/HomeButton");
    }

    bool ShootTileHeights() {
        if (!WaitFor("the level in play", 30, BoardSettled(0)) || !Shot("rest")) return false;
        // Two tiles of different kinds near the middle of the board, away from each other.
        const TraceBlock board = trace_.latest();
        const TraceTile* chosen = board.TileAt(board.rows / 2, board.cols / 2);
        const TraceTile* other = nullptr;
        for (const TraceTile& t : board.tiles) {
            if (chosen && t.kind != chosen->kind && std::abs(t.r - chosen->r) >= 2) other = &t;
        }
        if (!chosen || !other || !chosen->at || !other->at) return Fail("two tiles to choose");
        const TraceTile a = *chosen, b = *other;
        const auto up = [](const TraceTile& t) {
            return [t](const TraceBlock& blk) {
                const TraceTile* now = blk.TileAt(t.r, t.c);
                return now && now->selecting && now->at;
            };
        };
        const auto noneUp = [](const TraceBlock& blk) {
            return !Selected(blk) && blk.AllTilesAtRest();
        };
        const auto hinted = [](const TraceBlock& blk) {
            int raised = 0;
            for (const TraceTile& t : blk.tiles) raised += t.selecting && t.at ? 1 : 0;
            return raised == 2;
        };
        if (!TapUntil([&](const TraceBlock&) { return a.at; }, "the tile to rise", up(a)) ||
            !Shot("select") ||
            !TapUntil([&](const TraceBlock&) { return a.at; }, "the tile to sink", noneUp) ||
            !Shot("deselect") ||
            !TapUntil([&](const TraceBlock&) { return a.at; }, "the tile to rise", up(a)) ||
            !TapUntil([&](const TraceBlock&) { return b.at; }, "the pair to be refused", noneUp) ||
            !Shot("mismatch") || !TapButton("InGamePanel/HintButton", hinted) || !Shot("hint")) {
            return false;
        }
        // Any tile outside the hint: choosing it takes the hint down.
        const TraceBlock shown = trace_.latest();
        const TraceTile* outside = nullptr;
        for (const TraceTile& t : shown.tiles) {
            if (!t.selecting && t.at) outside = &t;
        }
        if (!outside) return Fail("a tile outside the hint");
        const TraceTile c = *outside;
        const auto onlyC = [&](const TraceBlock& blk) {
            const TraceTile* s = Selected(blk);
            return s && s->r == c.r && s->c == c.c && blk.AllTilesAtRest();
        };
        return TapUntil([&](const TraceBlock&) { return c.at; }, "the hint to go down", onlyC) &&
               Shot("hint-cancel");
    }

    bool PlayLandscape() {
        if (!WaitFor("the home screen", 30, Has("HomePanel/ExitButton")) || !WaitStill() ||
            !Shot("home")) {
            return false;
        }
        const std::optional<glm::ivec2> size = x_.WindowSize();
        if (!size) return Fail("the window's size from xdotool");
        const glm::ivec2 window = *size;
        for (const char* name :
             {"HomePanel/PlayButton", "HomePanel/ContinueButton", "HomePanel/RateButton",
              "HomePanel/MoreButton", "HomePanel/ExitButton"}) {
            const auto it = trace_.latest().buttons.find(name);
            if (it == trace_.latest().buttons.end()) return Fail(std::string("a tap on ") + name);
            const glm::ivec2 at = it->second;
            if (at.x < 0 || at.y < 0 || at.x >= window.x || at.y >= window.y) {
                std::fprintf(stderr, "window player: %s at %d %d is outside the %dx%d window\n",
                             name, at.x, at.y, window.x, window.y);
                return false;
            }
        }
        // Rate and More open a page each: the opener records what it was given.
        for (const auto& [button, pages] :
             {std::pair{"HomePanel/RateButton", 1}, std::pair{"HomePanel/MoreButton", 2}}) {
            if (!x_.Click(trace_.latest().buttons.at(button))) return Fail("xdotool to click");
            if (!WaitForPages(pages)) return Fail(std::string("the page of ") + button);
        }
        if (!TapButton("HomePanel/ContinueButton") ||
            !WaitFor("level 1 in play", kScreenChange, BoardSettled(kLevelOneTiles)) ||
            !Shot("level")) {
            return false;
        }
        const std::optional<int> removed = RemoveEveryPair();
        if (!removed) return false;
        std::printf("window player: %d pairs removed by clicks in the wide window\n", *removed);
        if (!ReachResult("WinPanel/HomeButton", "win", kScreenChange) ||
            !TapButton("WinPanel/HomeButton") ||
            !WaitFor("the home screen", kScreenChange, Has("HomePanel/PlayButton")) ||
            !WaitStill() || !TapButton("HomePanel/PlayButton") ||
            !WaitFor("the level selection", kScreenChange, Has("SelectPanel/BackButton")) ||
            !Shot("selection") || !TapButton("SelectPanel/BackButton")) {
            return false;
        }
        return LeaveThroughHome("HomePanel/PlayButton");
    }

    bool PlayByKeys() {
        if (!WaitFor("the home screen", 30, Has("HomePanel/PlayButton")) || !WaitStill()) {
            return false;
        }
        byKeys_ = true;
        // The first key only shows the ring, where a press would go.
        if (!KeyUntil("Tab", "the ring on Play", Focus("HomePanel/PlayButton")) ||
            !Shot("keys-home") ||
            !KeyUntil("Return", "the level selection",
                      [](const TraceBlock& b) { return b.focus == "cell 1"; }) ||
            !Shot("keys-selection") ||
            !KeyUntil("Return", "level 1 to start",
                      [](const TraceBlock& b) { return b.cells.empty(); }) ||
            !WaitFor("level 1 in play", kScreenChange, BoardSettled(kLevelOneTiles)) ||
            !LearnArrows() ||
            !KeyUntil("Right", "the board cursor",
                      [](const TraceBlock& b) { return b.cursor.has_value(); }) ||
            !Shot("keys-level") ||
            !KeyUntil("Tab", "the ring on the panel", Focus("InGamePanel/PauseButton")) ||
            !Shot("keys-panel") ||
            !KeyUntil("p", "the pause screen", Focus("PausePanel/ResumeButton")) ||
            !Shot("keys-pause") || !KeyUntil("Return", "the level again", [](const TraceBlock& b) {
                return BoardSettled(kLevelOneTiles)(b) && b.cursor.has_value();
            })) {
            return false;
        }
        const std::optional<int> removed = RemoveEveryPair();
        if (!removed) return false;
        std::printf("window player: %d pairs removed by keys\n", *removed);
        if (!WaitFor("the win screen", kScreenChange,
                     [](const TraceBlock& b) {
                         return b.screen == "GameOver" &&
                                (b.adClose || b.buttons.count("WinPanel/ContinueButton"));
                     }) ||
            !WaitStill()) {
            return false;
        }
        if (trace_.latest().adClose &&
            (!Shot("keys-ad") || !KeyUntil("Return", "the ad to close",
                                           [](const TraceBlock& b) { return !b.adClose; }))) {
            return false;
        }
        if (!WaitFor("the ring on the win screen", kAnswer, Focus("WinPanel/ContinueButton")) ||
            !Shot("keys-win", kResultStill) ||
            !KeyUntil("Left", "the ring on Home", Focus("WinPanel/HomeButton")) ||
            !KeyUntil("Return", "the home screen", Has("HomePanel/ExitButton")) || !WaitStill() ||
            !KeyUntil("shift+Tab", "the ring on Exit", Focus("HomePanel/ExitButton")) ||
            !x_.Key("Return")) {
            return false;
        }
        const std::optional<int> code = x_.WaitExit(30);
        if (!code) return Fail("the game to exit after Return on Exit");
        return *code == 0 || Fail("a clean exit, not " + std::to_string(*code));
    }

  private:
    static Pred Focus(std::string name) {
        return [name](const TraceBlock& b) { return b.focus == name; };
    }

    // Presses `key` until `answer` shows the game took it: a key may come while a screen
    // is still changing, and a person presses again.
    bool KeyUntil(const std::string& key, const std::string& what, const Pred& answer) {
        for (int i = 0; i < kTries; ++i) {
            const uint64_t before = trace_.blocks();
            if (!x_.Key(key)) return Fail("xdotool to press " + key);
            if (WaitFor(
                    what, kAnswer,
                    [&](const TraceBlock& b) { return trace_.blocks() > before && answer(b); },
                    i == kTries - 1)) {
                return true;
            }
        }
        return false;
    }

    // Which arrow steps the cursor a row or a column which way, from where the tiles of
    // two neighbouring cells show: the picture decides, as it does for a person.
    bool LearnArrows() {
        const TraceBlock& b = trace_.latest();
        const std::pair<const char*, glm::vec2> arrows[] = {{"Up", {0.f, -1.f}},
                                                            {"Down", {0.f, 1.f}},
                                                            {"Left", {-1.f, 0.f}},
                                                            {"Right", {1.f, 0.f}}};
        for (std::size_t k = 0; k < 4; ++k) {
            const game::Vec2 step = game::BoardCursor::kSteps[k];
            const TraceTile* a = b.TileAt(b.rows / 2, b.cols / 2);
            const TraceTile* z = b.TileAt(b.rows / 2 + step.R, b.cols / 2 + step.C);
            if (!a || !z || !a->at || !z->at) return Fail("two neighbouring tiles to learn from");
            const glm::vec2 d = glm::vec2(*z->at - *a->at);
            float best = 0.f;
            for (const auto& [name, dir] : arrows) {
                if (glm::dot(d, dir) > best) {
                    best = glm::dot(d, dir);
                    arrowFor_[k] = name;
                }
            }
            if (best <= 0.f) return Fail("the way a row runs on the screen");
        }
        return true;
    }

    // Arrow keys until the board cursor is on `t`, each key waited for.
    bool CursorTo(const TraceTile& t) {
        for (int guard = 0; guard < 64; ++guard) {
            const TraceBlock& b = trace_.latest();
            if (!b.cursor) return Fail("the board cursor");
            const game::Vec2 at(b.cursor->x, b.cursor->y);
            if (at == game::Vec2(t.r, t.c)) return true;
            game::Grid<game::Flag> live;
            live.Resize(b.rows, b.cols);
            for (const TraceTile& tile : b.tiles) live(tile.r, tile.c) = true;
            const std::vector<game::Vec2> route =
                game::BoardCursor::Route(live, at, game::Vec2(t.r, t.c));
            if (route.empty()) return Fail("a way for the cursor to the tile");
            std::size_t k = 0;
            while (!(game::BoardCursor::kSteps[k] == route.front())) ++k;
            const glm::ivec2 from = *b.cursor;
            if (!x_.Key(arrowFor_[k])) return Fail("xdotool to press an arrow");
            if (!WaitFor("the cursor to move", kAnswer, [&](const TraceBlock& now) {
                    return now.cursor && *now.cursor != from;
                })) {
                return false;
            }
        }
        return Fail("the cursor to reach the tile");
    }

    // A tile chosen as the run plays: a click on it, or the cursor taken to it and Return.
    bool TapTile(const TraceTile& t, const std::string& what, const Pred& answer) {
        if (!byKeys_) return TapUntil([&](const TraceBlock&) { return t.at; }, what, answer);
        return CursorTo(t) && KeyUntil("Return", what, answer);
    }

    // The stand-in opener writes one line per page it was asked to open.
    bool WaitForPages(int pages) {
        const auto until = Clock::now() + std::chrono::duration<double>(kAnswer);
        while (Clock::now() < until) {
            std::ifstream in(out_ + "/opened");
            int lines = 0;
            for (std::string line; std::getline(in, line);) lines += !line.empty();
            if (lines >= pages) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    static Pred Has(std::string button) {
        return [button](const TraceBlock& b) { return b.buttons.count(button) > 0; };
    }

    // In play with every tile at rest where a tap reaches it (`tiles` of them, 0: any).
    static Pred BoardSettled(std::size_t tiles) {
        return [tiles](const TraceBlock& b) {
            return b.screen == "Ingame" && b.input && !b.tiles.empty() &&
                   (tiles == 0 || b.tiles.size() == tiles) && b.AllTilesAtRest() &&
                   b.buttons.count("InGamePanel/PauseButton");
        };
    }

    double Now() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }

    bool Fail(const std::string& what) {
        const TraceBlock& b = trace_.latest();
        std::fprintf(stderr,
                     "window player: FAILED waiting for %s; last trace block: frame %llu, "
                     "screen %s, input %d, %zu buttons, %zu cells, %zu tiles%s\n",
                     what.c_str(), static_cast<unsigned long long>(b.frame), b.screen.c_str(),
                     b.input ? 1 : 0, b.buttons.size(), b.cells.size(), b.tiles.size(),
                     trace_.error().empty() ? "" : ("; " + trace_.error()).c_str());
        return false;
    }

    // Follows the trace until `pred` holds for its latest block. `report`: say so on stderr
    // when it does not.
    bool WaitFor(const std::string& what, double seconds, const Pred& pred, bool report = true) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            trace_.Poll();
            if (!trace_.error().empty()) return Fail(what);
            if (trace_.blocks() > 0 && pred(trace_.latest())) return true;
            if (x_.Exited()) return Fail(what + " (the game has ended)");
            if (Clock::now() >= until) return report && Fail(what);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The result screen that `button` is on; the interstitial shown with it is closed first.
    bool ReachResult(const std::string& button, const std::string& shot, double seconds) {
        if (!WaitFor("the " + shot + " screen", seconds, [&](const TraceBlock& b) {
                return b.screen == "GameOver" && (b.adClose || b.buttons.count(button));
            })) {
            return false;
        }
        won_ = Now();
        return WaitStill() && CloseAd() &&
               WaitFor("the " + shot + " screen after the ad", kAnswer, Has(button)) &&
               Shot(shot, kResultStill);
    }

    // An interstitial takes every tap while it is up: a person closes it first.
    bool CloseAd() {
        for (int i = 0; i < kTries && trace_.latest().adClose; ++i) {
            if (!x_.Click(*trace_.latest().adClose)) return Fail("xdotool to click");
            WaitFor(
                "the ad to close", kAnswer, [](const TraceBlock& b) { return !b.adClose; }, false);
        }
        return !trace_.latest().adClose || Fail("the ad to close");
    }

    // Until nothing tappable has moved for a while.
    bool WaitStill(double quiet = kStill) {
        auto quietSince = Clock::now();
        const auto until = quietSince + std::chrono::duration<double>(10.0);
        while (Clock::now() - quietSince < std::chrono::duration<double>(quiet)) {
            if (trace_.Poll()) quietSince = Clock::now();
            if (Clock::now() >= until) return Fail("the screen to come to rest");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    bool Shot(const std::string& name, double quiet = kStill) {
        return WaitStill(quiet) && x_.Screenshot(out_ + "/" + name + ".png");
    }

    // Clicks where `where` says until the game answers with `answer`.
    bool TapUntil(const std::function<std::optional<glm::ivec2>(const TraceBlock&)>& where,
                  const std::string& what, const Pred& answer) {
        for (int i = 0; i < kTries; ++i) {
            if (!CloseAd() || !WaitFor("a place to click for " + what, kAnswer,
                                       [&](const TraceBlock& b) { return where(b).has_value(); })) {
                return false;
            }
            const uint64_t before = trace_.blocks();
            if (!x_.Click(*where(trace_.latest()))) return Fail("xdotool to click");
            const bool lastTry = i == kTries - 1;
            if (WaitFor(
                    what, kAnswer,
                    [&](const TraceBlock& b) { return trace_.blocks() > before && answer(b); },
                    lastTry)) {
                return true;
            }
        }
        return false;
    }

    // Clicks a button until `answer` shows the game took it; by default, until a tap there
    // no longer reaches the button (a fade covers it, or its screen has gone).
    bool TapButton(const std::string& button, Pred answer = nullptr) {
        if (!answer) answer = [button](const TraceBlock& b) { return !b.buttons.count(button); };
        return TapUntil(
            [&](const TraceBlock& b) -> std::optional<glm::ivec2> {
                const auto it = b.buttons.find(button);
                if (it == b.buttons.end()) return std::nullopt;
                return it->second;
            },
            "the game to take the click on " + button, answer);
    }

    // A same-kind pair of reachable tiles that the game's own search connects; the selected
    // tile, if there is one, is its first. `longest`: the pair whose path runs furthest (the
    // clearest picture of a line), else the first one found.
    std::optional<std::pair<TraceTile, TraceTile>> FindPair(const TraceBlock& b,
                                                            bool longest = false) {
        if (search_.row != b.rows || search_.col != b.cols) search_.ResizeGrids(b.rows, b.cols);
        for (int r = 0; r < b.rows; ++r) {
            for (int c = 0; c < b.cols; ++c) search_.map(r, c) = false;
        }
        for (const TraceTile& t : b.tiles) search_.map(t.r, t.c) = true;
        const TraceTile* up = Selected(b);
        std::optional<std::pair<TraceTile, TraceTile>> best;
        int bestLength = -1;
        for (const TraceTile& a : b.tiles) {
            if (!a.at || (up && &a != up)) continue;
            for (const TraceTile& z : b.tiles) {
                if (&a == &z || !z.at || a.kind != z.kind) continue;
                search_.pos1 = game::Vec2(a.r, a.c);
                const std::optional<game::LPath> path =
                    search_.CheckpairOnly(game::Vec2(a.r, a.c), game::Vec2(z.r, z.c));
                if (!path) continue;
                int length = 0;
                for (int i = 1; i < path->N; ++i) {
                    length += std::abs(path->PATH[i].R - path->PATH[i - 1].R) +
                              std::abs(path->PATH[i].C - path->PATH[i - 1].C);
                }
                if (!longest) return std::make_pair(a, z);
                if (length > bestLength) {
                    bestLength = length;
                    best = std::make_pair(a, z);
                }
            }
        }
        return best;
    }

    static const TraceTile* Selected(const TraceBlock& b) {
        for (const TraceTile& t : b.tiles) {
            if (t.selecting) return &t;
        }
        return nullptr;
    }

    bool RemoveAPair(bool shootTheLine) {
        // A removal's second step may reshuffle the board between two taps: the pair
        // chosen is then gone, and a person would look again and choose afresh.
        for (int plan = 0; plan < kTries; ++plan) {
            if (!WaitFor("a connectable pair at rest", kAnswer, [&](const TraceBlock& b) {
                    return b.screen == "Ingame" && b.input && (FindPair(b) || Selected(b));
                })) {
                return false;
            }
            const std::optional<std::pair<TraceTile, TraceTile>> pair =
                FindPair(trace_.latest(), shootTheLine);
            if (!pair) {
                // A tile is up that has no partner now: let it go, then choose afresh.
                const TraceTile up = *Selected(trace_.latest());
                if (!TapTile(up, "the tile to sink",
                             [&](const TraceBlock& b) { return !Selected(b); })) {
                    return false;
                }
                continue;
            }
            const TraceTile first = pair->first;
            const TraceTile second = pair->second;
            const auto changed = [&](const TraceBlock& b) {
                const TraceTile* one = b.TileAt(first.r, first.c);
                const TraceTile* two = b.TileAt(second.r, second.c);
                return !one || !two || one->kind != first.kind || two->kind != second.kind;
            };
            if (!first.selecting &&
                !TapTile(first, "the first tile to rise", [&](const TraceBlock& b) {
                    const TraceTile* t = b.TileAt(first.r, first.c);
                    return changed(b) || (t->selecting && t->at);
                })) {
                return false;
            }
            if (changed(trace_.latest())) continue;
            // Board types that slide fill the pair's cells at once, so count the tiles.
            const std::size_t left = trace_.latest().tiles.size() - 2;
            const auto gone = [&](const TraceBlock& b) { return b.tiles.size() == left; };
            if (!TapTile(second, "the pair to go",
                         [&](const TraceBlock& b) { return gone(b) || changed(b); })) {
                return false;
            }
            if (!gone(trace_.latest())) continue;
            // The line shows for 0.6 s from the frame the pair went.
            if (shootTheLine && (!trace_.latest().line || !x_.Screenshot(out_ + "/line.png"))) {
                return Fail("the connecting line");
            }
            return true;
        }
        return Fail("a pair that stays put long enough to remove it");
    }

    // Every pair of the level, the first one's line shot; how many, or none on a failure.
    // The level's clock is held meanwhile: each pair costs a few helper runs and trace
    // reads besides the game's own frames, and on a loaded machine those alone could
    // outlast the level's time. The run is about the clicks reaching the game, not a race.
    std::optional<int> RemoveEveryPair() {
        if (!x_.HoldClock(true)) {
            Fail("the level's clock to be held");
            return std::nullopt;
        }
        int removed = 0;
        while (!trace_.latest().tiles.empty()) {
            if (!RemoveAPair(removed == 0)) return std::nullopt;
            ++removed;
        }
        if (!x_.HoldClock(false)) {
            Fail("the level's clock to run again");
            return std::nullopt;
        }
        return removed;
    }

    // `homeButton` leads home; a button of the home screen itself is not tapped.
    bool LeaveThroughHome(const std::string& homeButton) {
        if ((homeButton.rfind("HomePanel/", 0) != 0 && !TapButton(homeButton)) ||
            !WaitFor("the home screen", kScreenChange, Has("HomePanel/ExitButton")) ||
            !WaitStill()) {
            return false;
        }
        if (!x_.Click(trace_.latest().buttons.at("HomePanel/ExitButton"))) {
            return Fail("xdotool to click");
        }
        const std::optional<int> code = x_.WaitExit(30);
        if (!code) return Fail("the game to exit after the Exit button");
        if (*code != 0) {
            std::fprintf(stderr, "window player: the game exited with %d\n", *code);
            return false;
        }
        return true;
    }

    // Second T of the sound file was heard at second T + d of the run, d being when the game
    // opened its sound device: after its start, and before its first frame (where the music
    // starts, ahead of the first trace block). So the file from event A to event B less the
    // first block's time was heard wholly between A and B.
    bool WriteSegments() {
        std::ofstream out(out_ + "/sound-segments");
        const double musicFrom = firstBlock_, musicTo = firstClick_ - firstBlock_;
        const double effectsFrom = musicOff_, effectsTo = won_ - firstBlock_;
        if (musicTo - musicFrom < kShortestSegment || effectsTo - effectsFrom < kShortestSegment) {
            std::fprintf(stderr,
                         "window player: too short to hear: music %.2f..%.2f s, "
                         "effects %.2f..%.2f s\n",
                         musicFrom, musicTo, effectsFrom, effectsTo);
            return false;
        }
        out << "music " << musicFrom << ' ' << musicTo << '\n'
            << "effects " << effectsFrom << ' ' << effectsTo << '\n';
        return static_cast<bool>(out);
    }

    std::string out_;
    XSession x_;
    TraceFollower trace_;
    game::GamePlaying search_;
    Clock::time_point started_;
    double firstBlock_ = 0.0;  // s since the game was started
    double firstClick_ = 0.0;  // the first click sound
    double musicOff_ = 0.0;
    double won_ = 0.0;              // when the result screen came
    bool byKeys_ = false;           // tiles are chosen by the cursor and Return, not by clicks
    const char* arrowFor_[4] = {};  // the arrow key of each of BoardCursor::kSteps
};

}  // namespace
}  // namespace window_test

int main(int argc, char** argv) {
    const std::string usage =
        "usage: critter_window_player win|lose|landscape|heights|keys OUTDIR -- GAME "
        "[OPTIONS...]";
    const std::string scenario = argc > 1 ? argv[1] : "";
    if (argc < 5 || std::string(argv[3]) != "--" ||
        (scenario != "win" && scenario != "lose" && scenario != "landscape" &&
         scenario != "heights" && scenario != "keys")) {
        std::fprintf(stderr, "%s\n", usage.c_str());
        return 2;
    }
    window_test::Player player(argv[2]);
    if (!player.Launch(std::vector<std::string>(argv + 4, argv + argc))) return 1;
    const bool ok = scenario == "win"         ? player.PlayLevelOneToAWin()
                    : scenario == "landscape" ? player.PlayLandscape()
                    : scenario == "heights"   ? player.ShootTileHeights()
                    : scenario == "keys"      ? player.PlayByKeys()
                                              : player.LoseALevel();
    return ok ? 0 : 1;
}
