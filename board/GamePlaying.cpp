// GamePlaying, connection search. The walk order below decides which
// path is found when several exist; no path lengths are compared.
#include "board/GamePlaying.h"

#include <cstdlib>

namespace game {

GamePlaying::GamePlaying() : DX{0, 0, -1, +1}, DY{-1, +1, 0, 0}, D{-1, +1} {}

void GamePlaying::ResizeGrids(int rows, int cols) {
    row = rows;
    col = cols;
    map.Resize(rows, cols, false);
    SHIT.Resize(rows, cols, false);
    SHIT_ROOT_POS.Resize(rows, cols, Vec2(0, 0));
}

std::optional<LPath> GamePlaying::CheckpairOnly(Vec2 v0, Vec2 v1) {
    if (!Inside(v0.R, v0.C) || !Inside(v1.R, v1.C)) return std::nullopt;  // not a cell: dropped
    ResetShit();
    SetShit(v0, true);
    return CheckShit(v1, true);
}

void GamePlaying::ResetShit() {
    SHIT.Fill(false);
}

void GamePlaying::SetShit(Vec2 v, bool isneedtotrack) {
    if (!Inside(v.R, v.C)) return;  // not a cell: dropped
    POS1_SAVE = v;
    SHIT[v] = true;
    // Vertical walks first: where a cell can be reached both ways, the turning cell in
    // the start's column wins, because the turn walks never overwrite a mark.
    for (int d : D) {
        for (int j = 1; j <= kMarkStraightWalk; ++j) {
            const Vec2 x(v.R + j * d, v.C);
            if (x.R < 0 || x.R >= row || map[x]) break;
            SHIT[x] = true;
            if (isneedtotrack) SHIT_ROOT_POS[x].R = -1;  // straight; its C is left as it was
            SetShitHorizontal(x, isneedtotrack);
        }
    }
    for (int d : D) {
        for (int j = 1; j <= kMarkStraightWalk; ++j) {
            const Vec2 y(v.R, v.C + j * d);
            if (y.C < 0 || y.C >= col || map[y]) break;
            SHIT[y] = true;
            if (isneedtotrack) SHIT_ROOT_POS[y].R = -1;
            SetShitVerticle(y, isneedtotrack);
        }
    }
}

void GamePlaying::SetShitHorizontal(Vec2 v, bool isneedtotrack) {
    const int cols = col;
    for (int d : D) {
        for (int j = 1; j <= kMarkRowTurnWalk; ++j) {
            const int c = v.C + j * d;
            if (c < 0 || c >= cols || map(v.R, c)) break;
            Flag& mark = SHIT(v.R, c);
            if (mark) continue;  // already marked: keep it and its root, walk on
            mark = true;
            if (isneedtotrack) SHIT_ROOT_POS(v.R, c) = v;
        }
    }
}

void GamePlaying::SetShitVerticle(Vec2 v, bool isneedtotrack) {
    const int rows = row;
    for (int d : D) {
        for (int j = 1; j <= kMarkColumnTurnWalk; ++j) {
            const int r = v.R + j * d;
            if (r < 0 || r >= rows || map(r, v.C)) break;
            Flag& mark = SHIT(r, v.C);
            if (mark) continue;
            mark = true;
            if (isneedtotrack) SHIT_ROOT_POS(r, v.C) = v;
        }
    }
}

std::optional<LPath> GamePlaying::CheckShit(Vec2 v, bool is_slow) {
    const bool met = is_slow ? CheckShit_Slow(v) : CheckShit_Fast(v, false);
    if (!met) return std::nullopt;
    const Vec2 s = POS1_SAVE;
    const Vec2 m = POS_SAVE_MIDDLE;
    const Vec2 e = v;
    if ((s.R == m.R && m.R == e.R) || (s.C == m.C && m.C == e.C)) return LPath(s, e);
    if (m.R == s.R || m.C == s.C) return LPath(s, m, e);  // m is a straight cell of the start
    return LPath(s, SHIT_ROOT_POS[m], m, e);
}

bool GamePlaying::CheckShit_Slow(Vec2 v) {
    // pos1 is always set when the board rules search; without it only the fast walks apply.
    if (pos1 && pos1->R == v.R) {
        return CheckShit_Slow_Child(v, 0, +1) || CheckShit_Slow_Child(v, 0, -1) ||
               CheckShit_Slow_Child(v, +1, 0) || CheckShit_Slow_Child(v, -1, 0);
    }
    if (pos1 && pos1->C == v.C) {
        return CheckShit_Slow_Child(v, +1, 0) || CheckShit_Slow_Child(v, -1, 0) ||
               CheckShit_Slow_Child(v, 0, +1) || CheckShit_Slow_Child(v, 0, -1);
    }
    return CheckShit_Fast(v, true);
}

bool GamePlaying::CheckShit_Slow_Child(Vec2 v, int dx, int dy) {
    for (int k = 1; k <= kSlowWalk; ++k) {
        const Vec2 x(v.R + k * dx, v.C + k * dy);
        if (!Inside(x.R, x.C)) return false;
        if (pos1 && x == *pos1) {  // side by side, or only empty cells between them
            POS_SAVE_MIDDLE = *pos1;
            return true;
        }
        if (map[x]) return false;
        if (SHIT[x]) {
            POS_SAVE_MIDDLE = x;
            return true;
        }
    }
    return false;
}

bool GamePlaying::CheckShit_Fast(Vec2 v, bool is_find_best_way) {
    CheckShit_Fast_temp.reset();
    for (int i = 0; i < 4; ++i) {
        for (int k = 1; k <= kFastWalk; ++k) {
            const Vec2 x(v.R + k * DY[i], v.C + k * DX[i]);
            if (!Inside(x.R, x.C) || map[x]) break;
            if (!SHIT[x]) continue;
            if (!is_find_best_way || SHIT_ROOT_POS[x].R == -1) {
                POS_SAVE_MIDDLE = x;
                return true;
            }
            if (!CheckShit_Fast_temp) CheckShit_Fast_temp = x;
        }
    }
    if (CheckShit_Fast_temp) {
        POS_SAVE_MIDDLE = *CheckShit_Fast_temp;
        return true;
    }
    return false;
}

int GamePlaying::GetDistance(Vec2 disVec1, Vec2 disVec2) const {
    if (disVec1.R == disVec2.R) return std::abs(disVec1.C - disVec2.C);
    return std::abs(disVec1.R - disVec2.R);
}

}  // namespace game
