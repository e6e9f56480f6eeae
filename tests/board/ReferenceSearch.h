// The connection search and the dead-board test as they were before they were made
// fast: step-by-step walks through the grids' own accessors. The equality tests and the
// benchmarks compare the game's search with this copy; the game never uses it. The
// operations that the game's build called out of line are kept out of line here, so that
// the copy costs what the game's search did.
#pragma once

#include <optional>

#include "board/GamePlaying.h"
#include "board/LPath.h"
#include "board/Vec2.h"
#include "presentation/Boxlet.h"

namespace game::test::reference {

// Finds a path of at most two turns between two cells by marking from one end and walking from the
// other. SetShit marks free cells reachable from the start with no turn or one, and CheckShit
// walks straight from the second cell until it meets a mark, then builds the path. All working
// state lives in the GamePlaying passed in, so each start needs ResetShit, then SetShit, before
// any check. CheckIsAvailable reuses one marking for many possible partners.
inline bool Inside(const GamePlaying& g, int r, int c) {
    return r >= 0 && r < g.row && c >= 0 && c < g.col;
}

// Clears the marks only. SHIT_ROOT_POS keeps old entries, which mean something only at cells
// marked since with tracking on.
inline void ResetShit(GamePlaying& g) {
    g.SHIT.Fill(false);
}

[[gnu::noinline]] inline void SetShitHorizontal(GamePlaying& g, Vec2 v, bool isneedtotrack) {
    const int cols = g.col;
    for (int d : g.D) {
        for (int j = 1; j <= GamePlaying::kMarkRowTurnWalk; ++j) {
            const int c = v.C + j * d;
            if (c < 0 || c >= cols || g.map(v.R, c)) break;
            Flag& mark = g.SHIT(v.R, c);
            // A marked cell keeps its first root, but the walk goes on, since cells beyond it may
            // still be unmarked.
            if (mark) continue;
            mark = true;
            if (isneedtotrack) g.SHIT_ROOT_POS(v.R, c) = v;
        }
    }
}

[[gnu::noinline]] inline void SetShitVerticle(GamePlaying& g, Vec2 v, bool isneedtotrack) {
    const int rows = g.row;
    for (int d : g.D) {
        for (int j = 1; j <= GamePlaying::kMarkColumnTurnWalk; ++j) {
            const int r = v.R + j * d;
            if (r < 0 || r >= rows || g.map(r, v.C)) break;
            Flag& mark = g.SHIT(r, v.C);
            if (mark) continue;
            mark = true;
            if (isneedtotrack) g.SHIT_ROOT_POS(r, v.C) = v;
        }
    }
}

// Column cells are handled before row cells, which decides the root wherever both ways reach a
// cell. From (2,2) on open ground, (0,5) gets the root (0,2), not (2,5). A start outside the grid
// marks nothing and leaves POS1_SAVE unchanged.
[[gnu::noinline]] inline void SetShit(GamePlaying& g, Vec2 v, bool isneedtotrack) {
    if (!Inside(g, v.R, v.C)) return;
    g.POS1_SAVE = v;
    g.SHIT[v] = true;
    for (int d : g.D) {
        for (int j = 1; j <= GamePlaying::kMarkStraightWalk; ++j) {
            const Vec2 x(v.R + j * d, v.C);
            if (x.R < 0 || x.R >= g.row || g.map[x]) break;
            g.SHIT[x] = true;
            // A row of -1 says the cell is reached without a turn; the column is left as it was
            // because only R is tested.
            if (isneedtotrack) g.SHIT_ROOT_POS[x].R = -1;
            SetShitHorizontal(g, x, isneedtotrack);
        }
    }
    for (int d : g.D) {
        for (int j = 1; j <= GamePlaying::kMarkStraightWalk; ++j) {
            const Vec2 y(v.R, v.C + j * d);
            if (y.C < 0 || y.C >= g.col || g.map[y]) break;
            g.SHIT[y] = true;
            if (isneedtotrack) g.SHIT_ROOT_POS[y].R = -1;
            SetShitVerticle(g, y, isneedtotrack);
        }
    }
}

// Here dx steps through rows and dy through columns.
[[gnu::noinline]] inline bool CheckShit_Slow_Child(GamePlaying& g, Vec2 v, int dx, int dy) {
    for (int k = 1; k <= GamePlaying::kSlowWalk; ++k) {
        const Vec2 x(v.R + k * dx, v.C + k * dy);
        if (!Inside(g, x.R, x.C)) return false;
        // This must come before the map test: the first tile's own cell is occupied, so neighbours
        // such as (4,5) and (4,6) would otherwise be refused a direct meeting.
        if (g.pos1 && x == *g.pos1) {
            g.POS_SAVE_MIDDLE = *g.pos1;
            return true;
        }
        if (g.map[x]) return false;
        if (g.SHIT[x]) {
            g.POS_SAVE_MIDDLE = x;
            return true;
        }
    }
    return false;
}

[[gnu::noinline]] inline bool CheckShit_Fast(GamePlaying& g, Vec2 v, bool is_find_best_way) {
    g.CheckShit_Fast_temp.reset();
    for (int i = 0; i < 4; ++i) {
        for (int k = 1; k <= GamePlaying::kFastWalk; ++k) {
            const Vec2 x(v.R + k * g.DY[i], v.C + k * g.DX[i]);
            if (!Inside(g, x.R, x.C) || g.map[x]) break;
            if (!g.SHIT[x]) continue;
            if (!is_find_best_way || g.SHIT_ROOT_POS[x].R == -1) {
                g.POS_SAVE_MIDDLE = x;
                return true;
            }
            // A mark that already needs a turn is kept as a fallback while the other directions
            // are searched for a straight one.
            if (!g.CheckShit_Fast_temp) g.CheckShit_Fast_temp = x;
        }
    }
    if (g.CheckShit_Fast_temp) {
        g.POS_SAVE_MIDDLE = *g.CheckShit_Fast_temp;
        return true;
    }
    return false;
}

// Trying the shared line first keeps a direct connection from becoming a detour. For (4,1) and
// (4,6) with free cells between, the walk right finds no mark and the walk left meets (4,5),
// before any column is tried.
[[gnu::noinline]] inline bool CheckShit_Slow(GamePlaying& g, Vec2 v) {
    if (g.pos1 && g.pos1->R == v.R) {
        return CheckShit_Slow_Child(g, v, 0, +1) || CheckShit_Slow_Child(g, v, 0, -1) ||
               CheckShit_Slow_Child(g, v, +1, 0) || CheckShit_Slow_Child(g, v, -1, 0);
    }
    if (g.pos1 && g.pos1->C == v.C) {
        return CheckShit_Slow_Child(g, v, +1, 0) || CheckShit_Slow_Child(g, v, -1, 0) ||
               CheckShit_Slow_Child(g, v, 0, +1) || CheckShit_Slow_Child(g, v, 0, -1);
    }
    return CheckShit_Fast(g, v, true);
}

[[gnu::noinline]] inline std::optional<LPath> CheckShit(GamePlaying& g, Vec2 v, bool is_slow) {
    const bool met = is_slow ? CheckShit_Slow(g, v) : CheckShit_Fast(g, v, false);
    if (!met) return std::nullopt;
    const Vec2 s = g.POS1_SAVE;
    const Vec2 m = g.POS_SAVE_MIDDLE;
    const Vec2 e = v;
    if ((s.R == m.R && m.R == e.R) || (s.C == m.C && m.C == e.C)) return LPath(s, e);
    if (m.R == s.R || m.C == s.C) return LPath(s, m, e);
    // The meeting cell shares no line with the start, so its root supplies the first turn, and
    // marking must have tracked roots. If (2,2) blocks (2,1) from (2,4) and row 3 is open, they
    // meet at (3,4) with root (3,1), giving (2,1)(3,1)(3,4)(2,4).
    return LPath(s, g.SHIT_ROOT_POS[m], m, e);
}

// Tests the connection only, not whether the kinds match. The slow walk looks at g.pos1 rather
// than v0, so the caller sets pos1 to v0 beforehand.
inline std::optional<LPath> CheckpairOnly(GamePlaying& g, Vec2 v0, Vec2 v1) {
    if (!Inside(g, v0.R, v0.C) || !Inside(g, v1.R, v1.C)) return std::nullopt;
    ResetShit(g);
    SetShit(g, v0, true);
    return CheckShit(g, v1, true);
}

inline const Boxlet* TileAt(const GamePlaying& g, int r, int c) {
    return g.listScipt ? (*g.listScipt)(r, c) : nullptr;
}

// Stops at the first pair, so tcount is the full number of live tiles only when no pair is found.
inline bool CheckIsAvailable(GamePlaying& g) {
    g.tcount = 0;
    g.HINT_POS0.reset();
    g.HINT_POS1.reset();
    for (int i = 1; i < g.row - 1; ++i) {
        for (int j = 1; j < g.col - 1; ++j) {
            if (!g.map(i, j)) continue;
            g.tcount += 1;
            ResetShit(g);
            SetShit(g, Vec2(i, j), true);
            const Boxlet* a = TileAt(g, i, j);
            for (int k = 1; k < g.row - 1; ++k) {
                for (int l = 1; l < g.col - 1; ++l) {
                    // Skips the tile itself and cells neither below nor to the right of it. From
                    // (4,4), (3,3) is skipped but (1,5) is tried again; no cell later in row-major
                    // order is lost.
                    if (!(k > i || l > j) || !g.map(k, l)) continue;
                    // This walk stops at occupied cells, the start included, so side-by-side tiles
                    // count only if a detour joins them.
                    if (!CheckShit_Fast(g, Vec2(k, l), false)) continue;
                    const Boxlet* b = TileAt(g, k, l);
                    if (a && b && a->index == b->index) {
                        g.HINT_POS0 = Vec2(i, j);
                        g.HINT_POS1 = Vec2(k, l);
                        return true;
                    }
                }
            }
        }
    }
    return g.tcount == 0;
}

}  // namespace game::test::reference
