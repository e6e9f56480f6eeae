// GamePlaying: the level's board model, taps and selection, the pair removal and the
// win, the dead-board test, hint and reshuffle, and the connection search. In the
// search the walk order decides which path is found when several exist; no path
// lengths are compared.
#include "board/GamePlaying.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "board/TypeAction.h"
#include "board/bar.h"
#include "engine/scene/Node.h"
#include "engine/services/Random.h"
#include "flow/MainAudio.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/Settings.h"
#include "flow/WinScript.h"
#include "level/CuberCreater.h"
#include "presentation/BoomControl.h"
#include "presentation/Boxlet.h"
#include "presentation/LineControl.h"

namespace game {
namespace {

void Play(TypeAudio sound) {
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(sound);
}

}  // namespace

GamePlaying::GamePlaying() : DX{0, 0, -1, +1}, DY{-1, +1, 0, 0}, D{-1, +1} {}

Boxlet* GamePlaying::TileAt(const Vec2& v) const {
    return listScipt ? (*listScipt)[v] : nullptr;
}

engine::Node* GamePlaying::NodeAt(const Vec2& v) const {
    return listBoxlet ? (*listBoxlet)[v] : nullptr;
}

// --- Board state, selection and pair removal ------------------------------------------

void GamePlaying::PreLoad() {
    MainObjControl* root = MainObjControl::Instant();
    typeAction = root ? root->typeAction : nullptr;
    if (!cuberCreater && root) cuberCreater = root->cubeCreater;
    if (!cuberCreater) return;  // nothing to size the board by
    ResizeGrids(cuberCreater->numberRow, cuberCreater->numberCol);
    centerRow = (row - 2) / 2;
    centerCol = (col - 2) / 2;
    winValue = ((col - 2) * (row - 2)) / 2;
    maxR = static_cast<float>(row - 2) * 0.5f + kLineMargin;
    maxC = static_cast<float>(col - 2) * 0.5f + kLineMargin;
    POS.Resize(row, col, glm::vec3(0.f));
    // Play reuses these: the dead-board test, the reshuffle and the slides run within
    // a frame after every removal and must not reach the heap.
    const int inner = std::max(0, (row - 2) * (col - 2));
    shuffleNodes.reserve(static_cast<std::size_t>(inner));
    shuffleTiles.reserve(static_cast<std::size_t>(inner));
    slideList.reserve(static_cast<std::size_t>(std::max(row, col)));
}

void GamePlaying::Reset() {
    number = 0;
    isGameOver = false;
    isPause = false;
    // A removal still waiting for its second step belongs to the level being left: it
    // would hide two tiles of the next deal and count a pair that level never lost.
    StopAllTasks();
    if (cuberCreater) {
        listBoxlet = &cuberCreater->listBoxlet;
        listScipt = &cuberCreater->listScipt;
    }
    SetValue();
    pos1.reset();
    pos2.reset();
    ResetFind();
}

void GamePlaying::SetValue() {
    const float halfRows = static_cast<float>(row) / 2.f;
    const float halfCols = static_cast<float>(col) / 2.f;
    for (int r = 0; r < row; ++r) {
        for (int c = 0; c < col; ++c) {
            map(r, c) = InnerCell(r, c);
            SHIT_ROOT_POS(r, c) = Vec2(0, 0);
            POS(r, c) = glm::vec3(static_cast<float>(r) + 0.5f - halfRows, -0.1f,
                                  static_cast<float>(c) + 0.5f - halfCols);
        }
    }
}

void GamePlaying::SetMapValue(engine::Node& boxlet, int nRow, int nCol) {
    if (isGameOver || isPause) return;
    if (!InnerCell(nRow, nCol)) return;  // not a tile's cell: dropped
    const glm::vec3& home = POS(nRow, nCol);
    boxlet.SetLocalPosition({home.x, boxlet.localPosition().y, home.z});
    Clicked(nRow, nCol);
}

void GamePlaying::Clicked(int nRow, int nCol) {
    const Vec2 cell(nRow, nCol);
    if (pos1 && *pos1 == cell) {
        DeSelect();
    } else if (pos1) {
        Check(cell);
    } else {
        Select(cell);
    }
}

void GamePlaying::Select(Vec2 newVec2) {
    pos1 = newVec2;
    pos2.reset();
    Move(TileAt(*pos1), true, false);
    // Choosing one of the hinted tiles keeps the hint up: the player is following it.
    if (found0 && !(*pos1 == *found0) && !(found1 && *pos1 == *found1)) ResetFind();
}

void GamePlaying::DeSelect() {
    if (Boxlet* tile = TileAt(*pos1)) tile->MoveDown();
    pos1.reset();
    pos2.reset();
    ResetFind();
}

void GamePlaying::Check(Vec2 newVec2) {
    pos2 = newVec2;
    if (typeAction) typeAction->CallAction(checkType, *pos2);
    // Whatever the outcome: a rejected second tile is never left selected.
    pos1.reset();
    pos2.reset();
}

bool GamePlaying::CheckSame() const {
    const Boxlet* a = TileAt(*pos1);
    const Boxlet* b = TileAt(*pos2);
    return a && b && a->index == b->index;
}

void GamePlaying::CheckFail() {
    Play(TypeAudio::SoundFalse);
    if (Boxlet* tile = TileAt(*pos1)) tile->MoveDown();
    ResetFind();
}

void GamePlaying::Move(Boxlet* thisBoxletScript, bool isUp, bool isFind) {
    if (!thisBoxletScript) return;
    if (isUp) {
        Play(TypeAudio::SoundChoice);
        thisBoxletScript->MoveUp(isFind);
    } else {
        thisBoxletScript->MoveDown();
    }
}

engine::Task GamePlaying::EffectBoom() {
    if (!pos1 || !pos2) co_return;  // started without a pair: nothing to remove
    const Vec2 first = *pos1;
    const Vec2 second = *pos2;
    map[first] = false;
    map[second] = false;
    // The nodes, not the cells: the slide that follows may move other tiles into them.
    engine::Node* node1 = NodeAt(first);
    engine::Node* node2 = NodeAt(second);
    Boxlet* tile1 = TileAt(first);
    Boxlet* tile2 = TileAt(second);
    if (tile1) tile1->SetDie();
    if (tile2) tile2->SetDie();
    Move(tile2, true, false);  // the first tile is already up from its selection
    drawALine();
    co_await engine::Seconds(kBoomDelay);
    if (node1 && node2) Boom(*node1, *node2);
    ResetFind();
    CheckImposible();
}

void GamePlaying::Boom(engine::Node& p1, engine::Node& p2) {
    p1.SetActive(false);
    p2.SetActive(false);
    const Boxlet* tile = p1.GetComponent<Boxlet>();
    const engine::Texture* tex = tile ? tile->GetTexture() : nullptr;
    MainObjControl* root = MainObjControl::Instant();
    if (root && root->boomControl) root->boomControl->ShowBoom(p1.position(), p2.position(), tex);
    Play(TypeAudio::SoundTrue);
    CheckGameOver();
}

void GamePlaying::CheckGameOver() {
    number += 1;
    if (number < winValue) return;
    // The time ran out during the last pair's removal: the loss already stands, and a
    // level is never both lost and won.
    if (isGameOver) return;
    isGameOver = true;
    MainObjControl* root = MainObjControl::Instant();
    const int stars = root && root->barScript ? root->barScript->GetStar() : 1;
    const int level = Settings::GetLevel();
    // A level's stored rating only ever rises.
    if (Settings::GetStar(level) < stars) Settings::SetStar(stars, level);
    MainCanvas* canvas = MainCanvas::Main();
    if (canvas && canvas->winScript) canvas->winScript->GameWin(stars);
}

void GamePlaying::SetMat() {
    for (int r = 1; r < row - 1; ++r) {
        for (int c = 1; c < col - 1; ++c) {
            if (Boxlet* tile = TileAt(Vec2(r, c))) tile->SetMat();
        }
    }
}

void GamePlaying::SetTypePlay(int currentLevel) {
    checkType = Settings::PlayableLevel(currentLevel) % 7;
    if (checkType == 0) checkType = 7;
}

// --- Dead-board test, hint and shuffle ----------------------------------------------

bool GamePlaying::CheckIsAvailable() {
    tcount = 0;
    HINT_POS0.reset();
    HINT_POS1.reset();
    // The live tiles and their kinds in row-major order, so that each start walks only
    // from the tiles of its own kind: the search answers the same whichever way round the
    // two tests are taken, and the kind test is the cheap one. Tiles the grid does not
    // hold can never pair and are left out.
    liveTiles.clear();
    for (int k = 1; k < row - 1; ++k) {
        for (int l = 1; l < col - 1; ++l) {
            const Boxlet* b = map(k, l) ? TileAt(Vec2(k, l)) : nullptr;
            if (b) liveTiles.push_back(LiveTile{Vec2(k, l), b->index});
        }
    }
    for (int i = 1; i < row - 1; ++i) {
        for (int j = 1; j < col - 1; ++j) {
            if (!map(i, j)) continue;
            tcount += 1;
            // Every occupied cell is marked from, as before, so that the marks and roots
            // are left as the full walk over all pairs would leave them.
            ResetShit();
            SetShit(Vec2(i, j), true);
            const Boxlet* a = TileAt(Vec2(i, j));
            if (!a) continue;
            for (const LiveTile& b : liveTiles) {
                if (b.kind != a->index || !(b.cell.R > i || b.cell.C > j)) continue;
                // The plain fast walk: it never meets the start itself, so two tiles
                // side by side with no detour between them do not count here.
                if (!CheckShit_Fast(b.cell, false)) continue;
                HINT_POS0 = Vec2(i, j);
                HINT_POS1 = b.cell;
                return true;
            }
        }
    }
    return tcount == 0;
}

bool GamePlaying::LayoutConnects() {
    for (int i = 1; i < row - 1; ++i) {
        for (int j = 1; j < col - 1; ++j) {
            if (!map(i, j)) continue;
            ResetShit();
            SetShit(Vec2(i, j), true);
            for (int k = 1; k < row - 1; ++k) {
                for (int l = 1; l < col - 1; ++l) {
                    if ((k > i || l > j) && map(k, l) && CheckShit_Fast(Vec2(k, l), false)) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

void GamePlaying::CheckImposible() {
    for (int attempts = 0; !CheckIsAvailable(); ++attempts) {
        // A shuffle keeps the occupied cells and the fast walk ignores the kinds: when no
        // two occupied cells connect, no deal of the tiles onto them gives a pair, and
        // reshuffling would never end. The board stays as it is; the player can still
        // remove side-by-side pairs or reshuffle by hand.
        if (attempts == 0 && !LayoutConnects()) return;
        if (attempts >= kMaxReshuffles) return;
        Shuffle();
    }
}

void GamePlaying::ResetMap() {
    Shuffle();
    CheckImposible();
}

void GamePlaying::Shuffle() {
    reshuffleCount += 1;
    ResetFind();
    // Every tile is set down at its new cell's home position, a chosen one too: nothing
    // stays chosen, or the player's next tap would be taken as the second of a pair
    // (a removal's second step reshuffles while the player may already have chosen).
    // What is let go of is lowered as well: a rise still running would otherwise lift
    // it at its new cell with nothing chosen.
    Boxlet* letGo = pos1 ? TileAt(*pos1) : nullptr;
    pos1.reset();
    pos2.reset();
    shuffleNodes.clear();
    shuffleTiles.clear();
    for (int i = 1; i < row - 1; ++i) {
        for (int j = 1; j < col - 1; ++j) {
            Boxlet* tile = TileAt(Vec2(i, j));
            if (!tile || tile->isDie()) continue;
            shuffleNodes.push_back(NodeAt(Vec2(i, j)));
            shuffleTiles.push_back(tile);
        }
    }
    for (int i = 1; i < row - 1; ++i) {
        for (int j = 1; j < col - 1; ++j) {
            if (!map(i, j)) continue;
            if (shuffleTiles.empty()) return;  // map and tiles disagree: deal what there is
            const int k = engine::Random::Range(0, static_cast<int>(shuffleTiles.size()));
            const auto at = static_cast<std::ptrdiff_t>(k);
            (*listBoxlet)(i, j) = shuffleNodes[static_cast<std::size_t>(k)];
            Boxlet* tile = shuffleTiles[static_cast<std::size_t>(k)];
            (*listScipt)(i, j) = tile;
            tile->ChangePos(POS(i, j));
            tile->SetValue(i, j);
            tile->SetFree();
            shuffleNodes.erase(shuffleNodes.begin() + at);
            shuffleTiles.erase(shuffleTiles.begin() + at);
        }
    }
    // Placed at rest already, so the sink only ends the rise and holds it there.
    if (letGo && !letGo->isDie()) letGo->MoveDown();
}

void GamePlaying::CheckAndSwapThings() {
    CheckImposible();
    if (pos1) {
        if (Boxlet* tile = TileAt(*pos1)) tile->MoveDown();
        pos1.reset();
    }
    if (!HINT_POS0) return;  // no live tile (or no pair any deal could give)
    found0 = HINT_POS0;
    found1 = HINT_POS1;
    Move(TileAt(*found0), true, true);
    Move(TileAt(*found1), true, true);
}

void GamePlaying::Find() {
    if (isGameOver) return;
    Play(TypeAudio::SoundFind);
    CheckAndSwapThings();
    if (isAuto) StartTask(autoEat());
}

void GamePlaying::ReNew() {
    if (isGameOver) return;
    Play(TypeAudio::SoundRenew);
    ResetMap();
}

void GamePlaying::ResetFind() {
    if (!found0) return;
    Boxlet* tile0 = TileAt(*found0);
    // A removed hint tile keeps its cell named until the next hint.
    if (!tile0 || tile0->isDie()) return;
    tile0->MoveDown();
    found0.reset();
    if (!found1) return;
    Boxlet* tile1 = TileAt(*found1);
    if (!tile1 || tile1->isDie()) return;
    tile1->MoveDown();
    found1.reset();
}

void GamePlaying::drawALine() {
    const Vec2 start = *pos1;
    const Vec2 end = *pos2;
    const Vec2 m = POS_SAVE_MIDDLE;
    // The corner next to the start: on the start's column when the last leg runs along
    // a column, else on the start's row. It is the start itself for a one-turn path and
    // the meeting cell for a straight one.
    const Vec2 k = end.C == m.C ? Vec2(m.R, start.C) : Vec2(start.R, m.C);
    SetLine(POS[start], POS[k], POS[m], POS[end]);
}

void GamePlaying::SetLine(glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 p4) {
    auto clamp = [this](glm::vec3 p) {
        p.x = std::clamp(p.x, -maxR, maxR);
        p.z = std::clamp(p.z, -maxC, maxC);
        return p;
    };
    MainObjControl* root = MainObjControl::Instant();
    if (root && root->lineCtr) root->lineCtr->SetLine(clamp(p1), clamp(p2), clamp(p3), clamp(p4));
}

engine::Task GamePlaying::autoEat() {
    while (number < winValue - 1) {
        co_await engine::Seconds(kAutoBeforePair);
        if (HINT_POS0) {
            if (Boxlet* tile = TileAt(*HINT_POS0)) tile->Press();
        }
        co_await engine::EndOfFrame();
        if (HINT_POS1) {
            if (Boxlet* tile = TileAt(*HINT_POS1)) tile->Press();
        }
        co_await engine::Seconds(kAutoAfterPair);
        // The removal just started falls due in this same frame, and tasks due together
        // resume in start order, this one first: yield a frame so that the removal's own
        // hint clearing runs before the next hint is raised, not after it.
        co_await engine::NextFrame();
        CheckAndSwapThings();
        co_await engine::Seconds(kAutoAfterHint);
    }
}

// --- Connection search ----------------------------------------------------------------
//
// The walks step by index through the grids' arrays. Each walk's length is worked out
// before it starts, as the smaller of its limit and the cells left before the edge, so
// no step tests the bounds. A walk's order of cells and its stopping rules are those
// described at the operations in GamePlaying.h.

namespace {

// The search's grids and sizes, copied into locals once per call: the root writes are
// int stores, and without the copy the compiler must assume they change the sizes and
// the grids' own pointers and reload them on every step.
struct Cells {
    const Flag* map;
    Flag* marks;
    Vec2* roots;
    int rows;
    int cols;
};

// The cells a walk of at most limit steps takes before it would leave the grid, room
// being the number of cells between its first cell and the edge.
constexpr int Reach(int limit, int room) {
    return room < limit ? room : limit;
}

// One turn walk out of the turning cell t (at index ti): n steps of step; it passes
// over marked cells, keeping their roots, and stops at a tile. A walk that runs on
// cleared marks (the turn walks across the start's column) writes without looking.
template <bool kCleared>
[[gnu::always_inline]] inline void MarkTurn(const Cells& g, Vec2 t, int ti, int step, int n,
                                            bool track) {
    int i = ti + step;
    // Tested before the loop is set up: on a dense board most walks end at once.
    if (n <= 0 || g.map[i]) return;
    for (int k = 1;; ++k) {
        if (kCleared || !g.marks[i]) {
            g.marks[i] = true;
            if (track) g.roots[i] = t;
        }
        if (k == n) return;
        i += step;
        if (g.map[i]) return;
    }
}

[[gnu::always_inline]] inline void MarkRowTurns(const Cells& g, Vec2 t, int ti, bool track) {
    MarkTurn<false>(g, t, ti, -1, Reach(GamePlaying::kMarkRowTurnWalk, t.C), track);
    MarkTurn<false>(g, t, ti, +1, Reach(GamePlaying::kMarkRowTurnWalk, g.cols - 1 - t.C), track);
}

[[gnu::always_inline]] inline void MarkColumnTurns(const Cells& g, Vec2 t, int ti, bool track) {
    MarkTurn<false>(g, t, ti, -g.cols, Reach(GamePlaying::kMarkColumnTurnWalk, t.R), track);
    MarkTurn<false>(g, t, ti, +g.cols, Reach(GamePlaying::kMarkColumnTurnWalk, g.rows - 1 - t.R),
                    track);
}

// One straight walk out of the start v (at index vi), n steps of (dr, dc): marks each
// cell as straight and runs the two turn walks across it, turnStep apart, back and ahead
// steps long. Those lengths are the same for every cell of the walk, since it keeps to
// the start's row or column. kTurnsCleared: the turn walks meet no mark.
template <bool kTurnsCleared>
[[gnu::always_inline]] inline void MarkStraight(const Cells& g, Vec2 v, int vi, int dr, int dc,
                                                int n, int turnStep, int back, int ahead,
                                                bool track) {
    const int step = dr * g.cols + dc;
    int i = vi + step;
    if (n <= 0 || g.map[i]) return;
    for (int k = 1;; ++k) {
        g.marks[i] = true;
        if (track) g.roots[i].R = -1;  // straight; its C is left as it was
        const Vec2 t(v.R + k * dr, v.C + k * dc);
        MarkTurn<kTurnsCleared>(g, t, i, -turnStep, back, track);
        MarkTurn<kTurnsCleared>(g, t, i, +turnStep, ahead, track);
        if (k == n) return;
        i += step;
        if (g.map[i]) return;
    }
}

// A start whose four neighbours are tiles or beyond the edge: marking it marks only the
// start itself. Without branches, since on a dense board the answer varies from call to
// call; a neighbour beyond the edge is read as the start itself and counted as closed.
bool BoxedIn(const Cells& g, Vec2 v, int vi) {
    const int top = v.R == 0;
    const int bottom = v.R == g.rows - 1;
    const int left = v.C == 0;
    const int right = v.C == g.cols - 1;
    const int closed = (top | g.map[top ? vi : vi - g.cols]) &
                       (bottom | g.map[bottom ? vi : vi + g.cols]) &
                       (left | g.map[left ? vi : vi - 1]) & (right | g.map[right ? vi : vi + 1]);
    return closed != 0;
}

// SetShit's marking for a start inside the grid. The walks along the start's column
// run first: where a cell can be reached both ways, the turning cell in the start's
// column wins, because the turn walks never overwrite a mark. With kCleared the marks
// were all cleared before: the turn walks across the start's column then meet no mark,
// since each runs along a row of its own.
template <bool kCleared>
[[gnu::always_inline]] inline void Mark(const Cells& g, Vec2 v, int vi, bool track) {
    g.marks[vi] = true;
    constexpr int n = GamePlaying::kMarkStraightWalk;
    const int left = Reach(GamePlaying::kMarkRowTurnWalk, v.C);
    const int right = Reach(GamePlaying::kMarkRowTurnWalk, g.cols - 1 - v.C);
    MarkStraight<kCleared>(g, v, vi, -1, 0, Reach(n, v.R), 1, left, right, track);
    MarkStraight<kCleared>(g, v, vi, +1, 0, Reach(n, g.rows - 1 - v.R), 1, left, right, track);
    const int up = Reach(GamePlaying::kMarkColumnTurnWalk, v.R);
    const int down = Reach(GamePlaying::kMarkColumnTurnWalk, g.rows - 1 - v.R);
    MarkStraight<false>(g, v, vi, 0, -1, Reach(n, v.C), g.cols, up, down, track);
    MarkStraight<false>(g, v, vi, 0, +1, Reach(n, g.cols - 1 - v.C), g.cols, up, down, track);
}

// One walk of the slow search out of the end v (at index vi): the steps to the meeting
// cell, pos1 (at index p1, -1 when absent) or a marked cell; 0 when it meets neither.
[[gnu::always_inline]] inline int SlowWalk(const Cells& g, int vi, int step, int n, int p1) {
    int i = vi;
    for (int k = 1; k <= n; ++k) {
        i += step;
        if (i == p1) return k;  // side by side, or only empty cells between them
        if (g.map[i]) return 0;
        if (g.marks[i]) return k;
    }
    return 0;
}

// The slow walk in direction (dr, dc) out of v, as CheckShit_Slow_Child.
[[gnu::always_inline]] inline bool SlowChild(const Cells& g, Vec2 v, int vi, int dr, int dc, int p1,
                                             Vec2& meet) {
    const int room = dr > 0 ? g.rows - 1 - v.R : dr < 0 ? v.R : dc > 0 ? g.cols - 1 - v.C : v.C;
    const int k = SlowWalk(g, vi, dr * g.cols + dc, Reach(GamePlaying::kSlowWalk, room), p1);
    if (k == 0) return false;
    meet = Vec2(v.R + k * dr, v.C + k * dc);
    return true;
}

// One direction of the fast walks out of v (at index vi): true when it meets a cell
// that ends the search (any marked cell, or with best only a straight one); with best
// the first marked cell needing a turn goes to temp if temp is still empty.
[[gnu::always_inline]] inline bool FastWalk(const Cells& g, Vec2 v, int vi, int dr, int dc, int n,
                                            bool best, Vec2& meet, std::optional<Vec2>& temp) {
    const int step = dr * g.cols + dc;
    int i = vi + step;
    if (n <= 0 || g.map[i]) return false;
    for (int k = 1;; ++k) {
        if (g.marks[i]) {
            const Vec2 x(v.R + k * dr, v.C + k * dc);
            if (!best || g.roots[i].R == -1) {
                meet = x;
                return true;
            }
            if (!temp) temp = x;
        }
        if (k == n) return false;
        i += step;
        if (g.map[i]) return false;
    }
}

// CheckShit_Fast for an end inside the grid; temp is CheckShit_Fast_temp.
[[gnu::always_inline]] inline bool FastWalks(const Cells& g, Vec2 v, bool best, Vec2& meet,
                                             std::optional<Vec2>& temp) {
    const int vi = v.R * g.cols + v.C;
    constexpr int n = GamePlaying::kFastWalk;
    std::optional<Vec2> first;
    const bool met = FastWalk(g, v, vi, -1, 0, Reach(n, v.R), best, meet, first) ||
                     FastWalk(g, v, vi, +1, 0, Reach(n, g.rows - 1 - v.R), best, meet, first) ||
                     FastWalk(g, v, vi, 0, -1, Reach(n, v.C), best, meet, first) ||
                     FastWalk(g, v, vi, 0, +1, Reach(n, g.cols - 1 - v.C), best, meet, first);
    temp = first;
    if (met) return true;
    if (!first) return false;
    meet = *first;
    return true;
}

// Read after the last resize; nothing in a search resizes the grids.
Cells GridsOf(GamePlaying& g) {
    return Cells{g.map.Data(), g.SHIT.Data(), g.SHIT_ROOT_POS.Data(), g.row, g.col};
}

bool InGrid(const Cells& g, Vec2 v) {
    return v.R >= 0 && v.R < g.rows && v.C >= 0 && v.C < g.cols;
}

// CheckShit_Slow for an end inside the grid.
[[gnu::always_inline]] inline bool SlowSearch(GamePlaying& gp, const Cells& g, Vec2 v) {
    // pos1 is always set when the board rules search; without it only the fast walks apply.
    const std::optional<Vec2>& pos1 = gp.pos1;
    const bool sameRow = pos1 && pos1->R == v.R;
    if (!sameRow && !(pos1 && pos1->C == v.C)) {
        return FastWalks(g, v, true, gp.POS_SAVE_MIDDLE, gp.CheckShit_Fast_temp);
    }
    const int vi = v.R * g.cols + v.C;
    const int p1 = InGrid(g, *pos1) ? pos1->R * g.cols + pos1->C : -1;
    Vec2& m = gp.POS_SAVE_MIDDLE;
    if (sameRow) {
        return SlowChild(g, v, vi, 0, +1, p1, m) || SlowChild(g, v, vi, 0, -1, p1, m) ||
               SlowChild(g, v, vi, +1, 0, p1, m) || SlowChild(g, v, vi, -1, 0, p1, m);
    }
    return SlowChild(g, v, vi, +1, 0, p1, m) || SlowChild(g, v, vi, -1, 0, p1, m) ||
           SlowChild(g, v, vi, 0, +1, p1, m) || SlowChild(g, v, vi, 0, -1, p1, m);
}

// CheckShit for an end inside the grid: the meeting cell, then the path.
[[gnu::always_inline]] inline std::optional<LPath> Connect(GamePlaying& gp, const Cells& g, Vec2 v,
                                                           bool is_slow) {
    const bool met = is_slow ? SlowSearch(gp, g, v)
                             : FastWalks(g, v, false, gp.POS_SAVE_MIDDLE, gp.CheckShit_Fast_temp);
    if (!met) return std::nullopt;
    const Vec2 s = gp.POS1_SAVE;
    const Vec2 m = gp.POS_SAVE_MIDDLE;
    const Vec2 e = v;
    if ((s.R == m.R && m.R == e.R) || (s.C == m.C && m.C == e.C)) return LPath(s, e);
    if (m.R == s.R || m.C == s.C) return LPath(s, m, e);  // m is a straight cell of the start
    return LPath(s, g.roots[m.R * g.cols + m.C], m, e);
}

// CheckpairOnly past its first tests, for a start that is not boxed in; out of line, so
// that the boxed-in answer, the usual one on a dense board, needs no large frame.
[[gnu::noinline]] std::optional<LPath> MarkAndConnect(GamePlaying& gp, Vec2 v0, int vi, Vec2 v1) {
    const Cells g = GridsOf(gp);
    Mark<true>(g, v0, vi, true);
    return Connect(gp, g, v1, true);
}

// The slow search and the path for a boxed-in start whose mark is already set.
[[gnu::noinline]] std::optional<LPath> ConnectToBoxedIn(GamePlaying& gp, Vec2 v1) {
    return Connect(gp, GridsOf(gp), v1, true);
}

}  // namespace

void GamePlaying::ResizeGrids(int rows, int cols) {
    row = rows;
    col = cols;
    map.Resize(rows, cols, false);
    SHIT.Resize(rows, cols, false);
    SHIT_ROOT_POS.Resize(rows, cols, Vec2(0, 0));
    liveTiles.reserve(static_cast<std::size_t>(std::max(0, (rows - 2) * (cols - 2))));
    marksOnlyAt = -1;
}

std::optional<LPath> GamePlaying::CheckpairOnly(Vec2 v0, Vec2 v1) {
    if (!Inside(v0.R, v0.C) || !Inside(v1.R, v1.C)) return std::nullopt;  // not a cell: dropped
    const Cells g = GridsOf(*this);
    ResetShit();
    POS1_SAVE = v0;
    const int vi = v0.R * col + v0.C;
    if (!BoxedIn(g, v0, vi)) {
        marksOnlyAt = -1;
        return MarkAndConnect(*this, v0, vi, v1);
    }
    g.marks[vi] = true;
    marksOnlyAt = vi;
    // Only the start is marked. When it holds a tile and is pos1, as in play, a walk out
    // of the end meets it only from a neighbour, and only a slow walk (the end in its row
    // or column) meets it, as pos1.
    if (!(pos1 && *pos1 == v0 && g.map[vi])) return ConnectToBoxedIn(*this, v1);
    if (v1.R != v0.R && v1.C != v0.C) {
        CheckShit_Fast_temp.reset();  // the fast walks ran and met nothing
        return std::nullopt;
    }
    if (std::abs(v1.R - v0.R) + std::abs(v1.C - v0.C) != 1) return std::nullopt;
    POS_SAVE_MIDDLE = v0;
    return LPath(v0, v1);
}

void GamePlaying::ResetShit() {
    static_assert(sizeof(Flag) == 1 && std::is_trivially_copyable_v<Flag>);
    if (marksOnlyAt >= 0) {
        SHIT.Data()[marksOnlyAt] = false;
    } else {
        std::memset(static_cast<void*>(SHIT.Data()), 0,
                    static_cast<std::size_t>(SHIT.Rows()) * static_cast<std::size_t>(SHIT.Cols()));
    }
    marksOnlyAt = -1;
}

void GamePlaying::SetShit(Vec2 v, bool isneedtotrack) {
    if (!Inside(v.R, v.C)) return;  // not a cell: dropped
    POS1_SAVE = v;
    Mark<false>(GridsOf(*this), v, v.R * col + v.C, isneedtotrack);
    marksOnlyAt = -1;
}

void GamePlaying::SetShitHorizontal(Vec2 v, bool isneedtotrack) {
    if (!Inside(v.R, v.C)) return;  // not a cell: dropped
    MarkRowTurns(GridsOf(*this), v, v.R * col + v.C, isneedtotrack);
    marksOnlyAt = -1;
}

void GamePlaying::SetShitVerticle(Vec2 v, bool isneedtotrack) {
    if (!Inside(v.R, v.C)) return;  // not a cell: dropped
    MarkColumnTurns(GridsOf(*this), v, v.R * col + v.C, isneedtotrack);
    marksOnlyAt = -1;
}

std::optional<LPath> GamePlaying::CheckShit(Vec2 v, bool is_slow) {
    if (!Inside(v.R, v.C)) return std::nullopt;  // not a cell: dropped
    return Connect(*this, GridsOf(*this), v, is_slow);
}

bool GamePlaying::CheckShit_Slow(Vec2 v) {
    if (!Inside(v.R, v.C)) return false;  // not a cell: dropped
    return SlowSearch(*this, GridsOf(*this), v);
}

bool GamePlaying::CheckShit_Slow_Child(Vec2 v, int dx, int dy) {
    // Walks are unit steps along a row or a column out of a cell.
    if (std::abs(dx) + std::abs(dy) != 1 || !Inside(v.R, v.C)) return false;
    const Cells g = GridsOf(*this);
    const int p1 = pos1 && Inside(pos1->R, pos1->C) ? pos1->R * col + pos1->C : -1;
    return SlowChild(g, v, v.R * col + v.C, dx, dy, p1, POS_SAVE_MIDDLE);
}

bool GamePlaying::CheckShit_Fast(Vec2 v, bool is_find_best_way) {
    if (!Inside(v.R, v.C)) {  // not a cell: dropped
        CheckShit_Fast_temp.reset();
        return false;
    }
    return FastWalks(GridsOf(*this), v, is_find_best_way, POS_SAVE_MIDDLE, CheckShit_Fast_temp);
}

int GamePlaying::GetDistance(Vec2 disVec1, Vec2 disVec2) const {
    if (disVec1.R == disVec2.R) return std::abs(disVec1.C - disVec2.C);
    return std::abs(disVec1.R - disVec2.R);
}

}  // namespace game
