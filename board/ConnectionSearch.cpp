// ConnectionSearch: the walks of the connection search, cell by cell and on bit rows. In
// the search the walk order decides which path is found when several exist; no path
// lengths are compared.
#include "board/ConnectionSearch.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <type_traits>

#include "board/GamePlaying.h"
#include "presentation/Boxlet.h"

namespace game {
namespace {

// --- The cell-by-cell walks ------------------------------------------------------------
//
// The walks step by index through the grids' arrays. Each walk's length is worked out
// before it starts, as the smaller of its limit and the cells left before the edge, so
// no step tests the bounds. A walk's order of cells and its stopping rules are those
// described at the operations in GamePlaying.h.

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

// A start's four neighbours that hold no tile: with none, marking it marks only the start
// itself.
struct Sides {
    int open;    // all of them
    int inside;  // those off the ring
};

// Without branches, since on a dense board the answer varies from call to call; a
// neighbour beyond the edge is read as the start itself and counted as closed. Inline:
// the call's saves and restores cost a boxed-in start, the usual one on a full board, a
// tenth of its time.
[[gnu::always_inline]] inline Sides OpenSides(const Cells& g, Vec2 v, int vi) {
    const int top = v.R == 0;
    const int bottom = v.R == g.rows - 1;
    const int left = v.C == 0;
    const int right = v.C == g.cols - 1;
    const int up = !(top | g.map[top ? vi : vi - g.cols]);
    const int down = !(bottom | g.map[bottom ? vi : vi + g.cols]);
    const int before = !(left | g.map[left ? vi : vi - 1]);
    const int after = !(right | g.map[right ? vi : vi + 1]);
    const int ringColumn = left | right;
    const int ringRow = top | bottom;
    return Sides{up + down + before + after,
                 (up & !(v.R == 1 || ringColumn)) + (down & !(v.R == g.rows - 2 || ringColumn)) +
                     (before & !(v.C == 1 || ringRow)) + (after & !(v.C == g.cols - 2 || ringRow))};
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

// The path of a search that met at POS_SAVE_MIDDLE, to the end e.
LPath PathTo(const GamePlaying& gp, Vec2 e) {
    const Vec2 s = gp.POS1_SAVE;
    const Vec2 m = gp.POS_SAVE_MIDDLE;
    if ((s.R == m.R && m.R == e.R) || (s.C == m.C && m.C == e.C)) return LPath(s, e);
    if (m.R == s.R || m.C == s.C) return LPath(s, m, e);  // m is a straight cell of the start
    return LPath(s, gp.SHIT_ROOT_POS[m], m, e);
}

// CheckShit for an end inside the grid: the meeting cell, then the path.
[[gnu::always_inline]] inline std::optional<LPath> Connect(GamePlaying& gp, const Cells& g, Vec2 v,
                                                           bool is_slow) {
    const bool met = is_slow ? SlowSearch(gp, g, v)
                             : FastWalks(g, v, false, gp.POS_SAVE_MIDDLE, gp.CheckShit_Fast_temp);
    if (!met) return std::nullopt;
    return PathTo(gp, v);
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

// --- Bit rows --------------------------------------------------------------------------
//
// A row of the grid as one word, bit c for column c; a column likewise, bit r for row r.
// A walk's length is then a count of set bits next to its first cell, worked out without
// a branch, and the walk's cells are written by a fixed number of stores (see FillRoots), so
// where a walk ends costs no mispredicted branch.

using Bits = std::uint64_t;

static_assert(std::endian::native == std::endian::little, "Pack8 reads flags as bytes of a word");
static_assert(sizeof(Flag) == 1 && std::is_trivially_copyable_v<Flag>);

constexpr Bits Bit(int p) {
    return Bits{1} << p;
}

// All n ones, 1 <= n <= 64.
Bits Ones(int n) {
    return ~Bits{0} >> (64 - n);
}

// Of the bits after p (p + 1, p + 2, ...), how many are set in a row, at most limit.
int RunUp(Bits bits, int p, int limit) {
    // The top bit of the shifted word is clear, so the count has a bit to stop at.
    return std::min(__builtin_ctzll(~(bits >> p >> 1)), limit);
}

// Of the bits before p (p - 1, p - 2, ...), how many are set in a row, at most limit.
int RunDown(Bits bits, int p, int limit) {
    // The low bit of the shifted word is clear, so the count has a bit to stop at.
    return std::min(__builtin_clzll(~(bits << 1 << (63 - p))), limit);
}

// Bits p - down ... p + up.
Bits Span(int p, int down, int up) {
    return (~Bits{0} >> (63 - down - up)) << (p - down);
}

// The bits a walk from p passes over towards lower bits (p - 1, ...) or higher ones,
// through set bits of open, at most limit of them.
Bits WalkDown(Bits open, int p, int limit) {
    const int k = RunDown(open, p, limit);
    return (Bit(k) - 1) << (p - k);
}
Bits WalkUp(Bits open, int p, int limit) {
    return (Bit(RunUp(open, p, limit)) - 1) << p << 1;
}

// The set bit a walk towards lower bits meets first, or -1; likewise towards higher bits.
// Without a branch: on a board in play whether a walk meets anything is anyone's guess.
int FirstDown(Bits bits) {
    return (63 - __builtin_clzll(bits | 1)) | -static_cast<int>(bits == 0);
}
int FirstUp(Bits bits) {
    return __builtin_ctzll(bits | Bit(63)) | -static_cast<int>(bits == 0);
}
template <bool kDown>
int First(Bits bits) {
    return kDown ? FirstDown(bits) : FirstUp(bits);
}

// Eight cells' flags (one byte each, 0 or 1) as eight bits, the first cell lowest.
Bits Pack8(const Flag* cells) {
    std::uint64_t bytes;
    std::memcpy(&bytes, cells, sizeof bytes);
    return (bytes * 0x0102040810204080ULL) >> 56;
}

// A row's n flags (n <= 64) as bits. Eight cells are read at a time, the last eight again
// where n is not a multiple of eight.
[[gnu::always_inline]] inline Bits RowFlags(const Flag* row, int n) {
    if (n >= 8 && n <= 16) return Pack8(row) | Pack8(row + n - 8) >> (16 - n) << 8;
    Bits bits = 0;
    if (n < 8) {
        for (int c = 0; c < n; ++c) bits |= Bits{row[c]} << c;
        return bits;
    }
    int c = 0;
    for (; c + 8 <= n; c += 8) bits |= Pack8(row + c) << c;
    if (c < n) bits |= Pack8(row + n - 8) >> (c + 8 - n) << c;
    return bits;
}

// The cells of row r that hold no tile.
Bits OpenRow(const Flag* map, int cols, int r) {
    return ~RowFlags(map + r * cols, cols) & Ones(cols);
}

constexpr int kFillStores = 8;

// Column c of a grid's rows (bit c of each), bit r for row r.
Bits ColumnOfRows(const Bits* rowBits, int rows, int c) {
    Bits bits = 0;
    for (int r = 0; r < rows; ++r) bits |= (rowBits[r] >> c & 1) << r;
    return bits;
}

#if defined(__SSE2__)
constexpr bool kColumnsFromLanes = true;

// Column c of sixteen 16-bit rows, bit r for row r: each lane shifted so that bit c is its
// sign, the lanes narrowed to bytes keeping the sign, and the signs gathered.
Bits ColumnOfLanes(const std::uint16_t* lanes, int c) {
    const __m128i count = _mm_cvtsi32_si128(15 - c);
    const __m128i low =
        _mm_sll_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(lanes)), count);
    const __m128i high =
        _mm_sll_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(lanes + 8)), count);
    return static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}
#else
// Without vector instructions the lanes are never filled and columns come from the rows.
constexpr bool kColumnsFromLanes = false;
#endif

// Which walks mark a start. With two or more open sides off the ring, the bit rows: where
// walks end there is anyone's guess, and on bit rows it costs no branch. With fewer, the
// usual case on a dense board, the marking is one or two straight walks and the turns
// across them, short or along the ring, whose ends the cell walks foresee at less cost.
bool MarkOnBitRows(bool onBits, const Sides& sides) {
    return onBits && sides.inside >= 2;
}

// Gives the roots first ... last (last >= first) of a row the value. The first
// kFillStores cells are written by as many stores whatever the count (the stores past the
// last cell write it again), so that a short run, the usual one on a board in play, costs
// no branch on its length.
[[gnu::always_inline]] inline void FillRoots(Vec2* roots, int first, int last, Vec2 value) {
    for (int k = 0; k < kFillStores; ++k) roots[std::min(first + k, last)] = value;
    for (int i = first + kFillStores; i <= last; ++i) roots[i] = value;
}

// Bit k of each byte: a byte's eight bits spread over eight flags.
constexpr std::array<std::uint64_t, 256> kSpread = [] {
    std::array<std::uint64_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        for (int k = 0; k < 8; ++k)
            t[static_cast<std::size_t>(b)] |= static_cast<std::uint64_t>((b >> k) & 1) << 8 * k;
    }
    return t;
}();

// A row's n flags (n <= 64) from bits, eight cells a store; the last eight again where n
// is not a multiple of eight.
[[gnu::always_inline]] inline void WriteRowFlags(Flag* row, int n, Bits bits) {
    auto put = [&](int c) {
        std::memcpy(static_cast<void*>(row + c), &kSpread[bits >> c & 0xFF], sizeof(std::uint64_t));
    };
    if (n < 8) {
        for (int c = 0; c < n; ++c) row[c] = (bits >> c & 1) != 0;
        return;
    }
    for (int c = 0; c + 8 <= n; c += 8) put(c);
    if (n % 8 != 0) put(n - 8);
}

}  // namespace

void ConnectionSearch::Resize(int rowCount, int colCount) {
    rows = rowCount;
    cols = colCount;
    onBits = rows > 0 && cols > 0 && rows <= kBitRowCells && cols <= kBitRowCells;
    // LoadRows fills the lanes only where it reads a row in one compare.
    onLanes = kColumnsFromLanes && rows * cols >= 16 && rows <= kLaneCells && cols <= kLaneCells;

    liveTiles.resize(static_cast<std::size_t>(std::max(0, (rows - 2) * (cols - 2))));
    marksOnlyAt = -1;
}

void ConnectionSearch::ResetShit(GamePlaying& g) {
    if (marksOnlyAt >= 0) {
        g.SHIT.Data()[marksOnlyAt] = false;
    } else {
        std::memset(static_cast<void*>(g.SHIT.Data()), 0,
                    static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    }
    marksOnlyAt = -1;
}

std::optional<LPath> ConnectionSearch::CheckpairOnly(GamePlaying& g, Vec2 v0, Vec2 v1) {
    const Cells c = GridsOf(g);
    g.POS1_SAVE = v0;
    const int vi = v0.R * cols + v0.C;
    const Sides sides = OpenSides(c, v0, vi);
    if (MarkOnBitRows(onBits, sides)) return PairOnBits(g, v0, v1);
    if (sides.open >= 1) {
        ResetShit(g);
        return MarkAndConnect(g, v0, vi, v1);
    }
    ResetShit(g);
    c.marks[vi] = true;
    marksOnlyAt = vi;
    // Only the start is marked. When it holds a tile and is pos1, as in play, a walk out
    // of the end meets it only from a neighbour, and only a slow walk (the end in its row
    // or column) meets it, as pos1.
    if (!(g.pos1 && *g.pos1 == v0 && c.map[vi])) return ConnectToBoxedIn(g, v1);
    if (v1.R != v0.R && v1.C != v0.C) {
        g.CheckShit_Fast_temp.reset();  // the fast walks ran and met nothing
        return std::nullopt;
    }
    if (std::abs(v1.R - v0.R) + std::abs(v1.C - v0.C) != 1) return std::nullopt;
    g.POS_SAVE_MIDDLE = v0;
    return LPath(v0, v1);
}

void ConnectionSearch::SetShit(GamePlaying& g, Vec2 v, bool isneedtotrack) {
    g.POS1_SAVE = v;
    Mark<false>(GridsOf(g), v, v.R * cols + v.C, isneedtotrack);
    marksOnlyAt = -1;
}

void ConnectionSearch::SetShitHorizontal(GamePlaying& g, Vec2 v, bool isneedtotrack) {
    MarkRowTurns(GridsOf(g), v, v.R * cols + v.C, isneedtotrack);
    marksOnlyAt = -1;
}

void ConnectionSearch::SetShitVerticle(GamePlaying& g, Vec2 v, bool isneedtotrack) {
    MarkColumnTurns(GridsOf(g), v, v.R * cols + v.C, isneedtotrack);
    marksOnlyAt = -1;
}

std::optional<LPath> ConnectionSearch::CheckShit(GamePlaying& g, Vec2 v, bool is_slow) {
    return Connect(g, GridsOf(g), v, is_slow);
}

bool ConnectionSearch::CheckShit_Slow(GamePlaying& g, Vec2 v) {
    return SlowSearch(g, GridsOf(g), v);
}

bool ConnectionSearch::CheckShit_Slow_Child(GamePlaying& g, Vec2 v, int dx, int dy) {
    const std::optional<Vec2>& pos1 = g.pos1;
    const Cells c = GridsOf(g);
    const int p1 = pos1 && InGrid(c, *pos1) ? pos1->R * cols + pos1->C : -1;
    return SlowChild(c, v, v.R * cols + v.C, dx, dy, p1, g.POS_SAVE_MIDDLE);
}

bool ConnectionSearch::CheckShit_Fast(GamePlaying& g, Vec2 v, bool is_find_best_way) {
    return FastWalks(GridsOf(g), v, is_find_best_way, g.POS_SAVE_MIDDLE, g.CheckShit_Fast_temp);
}

bool ConnectionSearch::CheckIsAvailable(GamePlaying& g) {
    g.tcount = 0;
    g.HINT_POS0.reset();
    g.HINT_POS1.reset();
    // The live tiles in row-major order, so that each start walks only to the tiles of its
    // own kind: the search answers the same whichever way round the two tests are taken,
    // and the kind test is the cheap one. Tiles the grid does not hold can never pair and
    // are left out. Without a branch per cell: every cell is written, and kept by
    // counting it only when it is live.
    if (onBits) LoadRows(g);
    std::size_t live = 0;
    if (const Grid<Boxlet*>* tiles = g.listScipt) {
        for (int k = 1; k < rows - 1; ++k) {
            for (int l = 1; l < cols - 1; ++l) {
                const Boxlet* b = (*tiles)(k, l);
                liveTiles[live] = LiveTile{Vec2(k, l), b};
                live +=
                    static_cast<std::size_t>(g.map(k, l)) & static_cast<std::size_t>(b != nullptr);
            }
        }
    }
    for (int i = 1; i < rows - 1; ++i) {
        for (int j = 1; j < cols - 1; ++j) {
            if (!g.map(i, j)) continue;
            g.tcount += 1;
            // Every occupied cell is marked from, as before, so that the marks and roots
            // are left as the full walk over all pairs would leave them.
            const Vec2 v(i, j);
            if (MarkOnBitRows(onBits, OpenSides(GridsOf(g), v, i * cols + j))) {
                MarkFrom(g, v, StraightFrom(v, OpenColumnOf(j)));
            } else {
                ResetShit(g);
                SetShit(g, v, true);
            }
            const Boxlet* a = g.listScipt ? (*g.listScipt)(i, j) : nullptr;
            if (!a) continue;
            for (std::size_t t = 0; t < live; ++t) {
                const LiveTile& b = liveTiles[t];
                if (b.tile->index != a->index || !(b.cell.R > i || b.cell.C > j)) continue;
                // The plain fast walk: it never meets the start itself, so two tiles
                // side by side with no detour between them do not count here.
                if (!CheckShit_Fast(g, b.cell, false)) continue;
                g.HINT_POS0 = Vec2(i, j);
                g.HINT_POS1 = b.cell;
                return true;
            }
        }
    }
    return g.tcount == 0;
}

bool ConnectionSearch::LayoutConnects(GamePlaying& g) {
    for (int i = 1; i < rows - 1; ++i) {
        for (int j = 1; j < cols - 1; ++j) {
            if (!g.map(i, j)) continue;
            ResetShit(g);
            SetShit(g, Vec2(i, j), true);
            for (int k = 1; k < rows - 1; ++k) {
                for (int l = 1; l < cols - 1; ++l) {
                    if ((k > i || l > j) && g.map(k, l) && CheckShit_Fast(g, Vec2(k, l), false)) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// --- The search on bit rows ------------------------------------------------------------

ConnectionSearch::Bits ConnectionSearch::OpenColumnOf(int c) const {
#if defined(__SSE2__)
    if (onLanes) return ColumnOfLanes(openLanes.data(), c) & Ones(rows);
#endif
    return ColumnOfRows(openRows.data(), rows, c);
}

ConnectionSearch::Straight ConnectionSearch::StraightFrom(Vec2 v, Bits column) const {
    const Bits line = openRows[static_cast<std::size_t>(v.R)] | Bit(v.C);
    return Straight{RunDown(column, v.R, GamePlaying::kMarkStraightWalk),
                    RunUp(column, v.R, GamePlaying::kMarkStraightWalk),
                    RunDown(line, v.C, GamePlaying::kMarkStraightWalk),
                    RunUp(line, v.C, GamePlaying::kMarkStraightWalk)};
}

void ConnectionSearch::LoadRows(const GamePlaying& g) {
    const Flag* map = g.map.Data();
#if defined(__SSE2__)
    const int cells = rows * cols;
    // A row of up to sixteen cells in one compare; the last rows are read from the grid's
    // last sixteen cells, so that no load reads past it.
    if (cells >= 16 && cols <= 16) {
        for (int r = 0; r < rows; ++r) {
            const int first = r * cols;
            const int at = std::min(first, cells - 16);
            const __m128i flags = _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + at));
            const Bits open = static_cast<std::uint16_t>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(flags, _mm_setzero_si128())));
            openRows[static_cast<std::size_t>(r)] = open >> (first - at) & Ones(cols);
            if (onLanes) {
                openLanes[static_cast<std::size_t>(r)] =
                    static_cast<std::uint16_t>(openRows[static_cast<std::size_t>(r)]);
            }
        }
        return;
    }
#endif
    for (int r = 0; r < rows; ++r) openRows[static_cast<std::size_t>(r)] = OpenRow(map, cols, r);
}

void ConnectionSearch::MarkFrom(GamePlaying& g, Vec2 v, Straight s) {
    const Cells c = GridsOf(g);
    const int n = c.cols;
    const int vi = v.R * n + v.C;
    Vec2* roots = c.roots;
    g.POS1_SAVE = v;
    marksOnlyAt = -1;
    // The marks are worked out a row at a time as bits and written at the end, every row,
    // which clears the rest. Of the roots only the cells the walks reach are written: the
    // turn walks across the start's column fill a run of a row with one value; those across
    // its row reach a row of cells (one per straight column, each walk stopping at its own
    // tile), and take only the cells the first ones left, since they never overwrite a mark.
    const Bits line = Span(v.C, s.left, s.right);
    const Bits turnColumns = line & ~Bit(v.C);
    for (int r = 0; r < rows; ++r) markRows[static_cast<std::size_t>(r)] = 0;
    markRows[static_cast<std::size_t>(v.R)] = line;
    for (Bits b = turnColumns; b; b &= b - 1) roots[v.R * n + __builtin_ctzll(b)].R = -1;
    // One side of the start's column: straight is how far its straight walk went, reach how
    // far any walk out of the start's row can go that way.
    auto side = [&](int step, int straight, int reach) {
        Bits columns = turnColumns;
        for (int k = 1; k <= reach && (columns != 0 || k <= straight); ++k) {
            const int r = v.R + k * step;
            const Bits open = openRows[static_cast<std::size_t>(r)];
            columns &= open & -Bits{k <= GamePlaying::kMarkColumnTurnWalk};
            Bits across = 0;
            if (k <= straight) {
                const int down = RunDown(open, v.C, GamePlaying::kMarkRowTurnWalk);
                const int up = RunUp(open, v.C, GamePlaying::kMarkRowTurnWalk);
                across = Span(v.C, down, up);
                const int i = r * n + v.C;
                const int oldC = roots[i].C;
                FillRoots(roots, i - down, i + up, Vec2(r, v.C));
                roots[i] = Vec2(-1, oldC);
            }
            for (Bits b = columns & ~across; b; b &= b - 1) {
                const int x = __builtin_ctzll(b);
                roots[r * n + x] = Vec2(v.R, x);
            }
            markRows[static_cast<std::size_t>(r)] = across | columns;
        }
    };
    constexpr int kColumn = GamePlaying::kMarkColumnTurnWalk;
    side(-1, s.up, std::max(s.up, std::min(v.R, kColumn)));
    side(+1, s.down, std::max(s.down, std::min(rows - 1 - v.R, kColumn)));
    for (int r = 0; r < rows; ++r) {
        WriteRowFlags(c.marks + r * n, n, markRows[static_cast<std::size_t>(r)]);
    }
    if (kColumnsFromLanes && onLanes) {
        for (int r = 0; r < rows; ++r) {
            markLanes[static_cast<std::size_t>(r)] =
                static_cast<std::uint16_t>(markRows[static_cast<std::size_t>(r)]);
        }
    }
    marking = Marking{v, s.up, s.down, line, roots[vi].R == -1};
}

ConnectionSearch::Bits ConnectionSearch::MarkedColumn(int c) const {
#if defined(__SSE2__)
    if (onLanes) return ColumnOfLanes(markLanes.data(), c) & Ones(rows);
#endif
    return ColumnOfRows(markRows.data(), rows, c);
}

bool ConnectionSearch::FastFrom(GamePlaying& g, Vec2 v) const {
    constexpr int n = GamePlaying::kFastWalk;
    const Bits columnOpen = OpenColumnOf(v.C);
    const Bits columnMarks = MarkedColumn(v.C);
    const Bits rowOpen = openRows[static_cast<std::size_t>(v.R)];
    const Bits rowMarks = markRows[static_cast<std::size_t>(v.R)];
    const Bits up = WalkDown(columnOpen, v.R, n) & columnMarks;
    const Bits down = WalkUp(columnOpen, v.R, n) & columnMarks;
    const Bits left = WalkDown(rowOpen, v.C, n) & rowMarks;
    const Bits right = WalkUp(rowOpen, v.C, n) & rowMarks;
    auto inColumn = [v](int r) { return Vec2(r, v.C); };
    auto inRow = [v](int col) { return Vec2(v.R, col); };
    // The marked cells that need no turn: the start's column and row as far as its
    // straight walks went, and the start itself if its old root says so.
    const Marking& m = marking;
    const Bits startBit = Bits{m.startStraight};
    const Bits columnStraight =
        v.C == m.start.C ? (Span(m.start.R, m.up, m.down) & ~Bit(m.start.R)) | startBit << m.start.R
                         : (m.line >> v.C & 1) << m.start.R;
    const bool inStartColumn = v.R >= m.start.R - m.up && v.R <= m.start.R + m.down;
    const Bits rowStraight = v.R == m.start.R ? (m.line & ~Bit(m.start.C)) | startBit << m.start.C
                                              : Bits{inStartColumn} << m.start.C;
    std::optional<Vec2> first;
    // One walk: the search ends at its first straight cell; before it, the first cell
    // needing a turn is the candidate, if there is none yet.
    auto walk = [&]<bool kDown>(Bits met, Bits straight, auto cellAt) {
        if (!met) return false;
        const int s = First<kDown>(met & straight);
        const int t = First<kDown>(met & ~straight);
        if (!first && t >= 0 && (s < 0 || (kDown ? t > s : t < s))) first = cellAt(t);
        if (s < 0) return false;
        g.POS_SAVE_MIDDLE = cellAt(s);
        return true;
    };
    const bool met = walk.operator()<true>(up, columnStraight, inColumn) ||
                     walk.operator()<false>(down, columnStraight, inColumn) ||
                     walk.operator()<true>(left, rowStraight, inRow) ||
                     walk.operator()<false>(right, rowStraight, inRow);
    g.CheckShit_Fast_temp = first;
    if (met) return true;
    if (!first) return false;
    g.POS_SAVE_MIDDLE = *first;
    return true;
}

bool ConnectionSearch::SlowFrom(GamePlaying& g, Vec2 v) const {
    const std::optional<Vec2>& pos1 = g.pos1;
    const bool sameRow = pos1 && pos1->R == v.R;
    if (!sameRow && !(pos1 && pos1->C == v.C)) return FastFrom(g, v);
    const bool pos1Inside = pos1->R >= 0 && pos1->R < rows && pos1->C >= 0 && pos1->C < cols;
    // A slow walk stops at pos1, at a tile or at a mark, within its limit; it meets pos1
    // and marks, not tiles.
    const Bits rowTiles = ~openRows[static_cast<std::size_t>(v.R)] & Ones(cols);
    const Bits rowStops =
        rowTiles | markRows[static_cast<std::size_t>(v.R)] | Bits{pos1Inside && sameRow} << pos1->C;
    const Bits columnTiles = ~OpenColumnOf(v.C) & Ones(rows);
    const Bits columnStops =
        columnTiles | MarkedColumn(v.C) | Bits{pos1Inside && pos1->C == v.C} << pos1->R;
    constexpr int n = GamePlaying::kSlowWalk;
    // One walk: its stop at bit position x (-1: none) of a line whose tiles are tiles.
    auto walk = [&](int x, int from, Bits tiles, auto cellAt) {
        if (x < 0 || std::abs(x - from) > n) return false;
        const Vec2 cell = cellAt(x);
        if (!(pos1Inside && cell == *pos1) && (tiles >> x & 1)) return false;
        g.POS_SAVE_MIDDLE = cell;
        return true;
    };
    auto inColumn = [v](int r) { return Vec2(r, v.C); };
    auto inRow = [v](int col) { return Vec2(v.R, col); };
    auto right = [&] {
        return walk(FirstUp(rowStops & ~((Bit(v.C) << 1) - 1)), v.C, rowTiles, inRow);
    };
    auto left = [&] { return walk(FirstDown(rowStops & (Bit(v.C) - 1)), v.C, rowTiles, inRow); };
    auto down = [&] {
        return walk(FirstUp(columnStops & ~((Bit(v.R) << 1) - 1)), v.R, columnTiles, inColumn);
    };
    auto up = [&] {
        return walk(FirstDown(columnStops & (Bit(v.R) - 1)), v.R, columnTiles, inColumn);
    };
    if (sameRow) return right() || left() || down() || up();
    return down() || up() || right() || left();
}

std::optional<LPath> ConnectionSearch::PairOnBits(GamePlaying& g, Vec2 v0, Vec2 v1) {
    LoadRows(g);
    MarkFrom(g, v0, StraightFrom(v0, OpenColumnOf(v0.C)));
    if (!SlowFrom(g, v1)) return std::nullopt;
    return PathTo(g, v1);
}

}  // namespace game
