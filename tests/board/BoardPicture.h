// Test helpers for the connection search: a GamePlaying built from an ASCII picture
// of the full grid (ring included), and an independent brute-force search to compare.
#pragma once

#include <array>
#include <climits>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "board/GamePlaying.h"
#include "board/LPath.h"
#include "board/Vec2.h"

namespace game::test {

// The default board: 10 rows x 14 columns, ring included (8 x 12 tiles).
inline constexpr int kRows = 10;
inline constexpr int kCols = 14;

// One picture line per grid row: '.' empty; '#' a live tile; 'S' the start tile
// (becomes pos1); 'E' the end tile. Every line has the same length.
struct Board {
    GamePlaying game;
    Vec2 start;
    Vec2 end;

    // GamePlaying is a component (neither copied nor moved): build boards in place.
    explicit Board(const std::vector<std::string>& picture) {
        const int rows = static_cast<int>(picture.size());
        const int cols = rows ? static_cast<int>(picture[0].size()) : 0;
        game.ResizeGrids(rows, cols);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const char ch = picture[r].at(c);
                if (ch == '.') continue;
                game.map(r, c) = true;
                if (ch == 'S') start = Vec2(r, c);
                if (ch == 'E') end = Vec2(r, c);
            }
        }
        game.pos1 = start;
    }

    // The pair test as the board types call it: CheckpairOnly(pos1, pos2).
    std::optional<LPath> Search() { return game.CheckpairOnly(start, end); }
};

using Picture = std::vector<std::string>;

// A picture of rows x cols empty cells.
inline Picture OpenPicture(int rows, int cols) {
    return Picture(rows, std::string(cols, '.'));
}

inline void Put(Picture& p, Vec2 v, char ch) {
    p.at(v.R).at(v.C) = ch;
}

// An empty default board with tiles only at the start, the end and the given cells.
inline Board EmptyBoardWith(Vec2 start, Vec2 end, const std::vector<Vec2>& others = {}) {
    Picture p = OpenPicture(kRows, kCols);
    for (const Vec2& v : others) Put(p, v, '#');
    Put(p, start, 'S');
    Put(p, end, 'E');
    return Board(p);
}

// A default board with every inner cell occupied.
inline Board FullBoard(Vec2 start, Vec2 end) {
    Picture p = OpenPicture(kRows, kCols);
    for (int r = 1; r < kRows - 1; ++r)
        for (int c = 1; c < kCols - 1; ++c) p[r][c] = '#';
    Put(p, start, 'S');
    Put(p, end, 'E');
    return Board(p);
}

inline std::vector<Vec2> Points(const LPath& p) {
    return std::vector<Vec2>(p.PATH.begin(), p.PATH.begin() + p.N);
}

// Fewest turns of a rook path from a to b through empty cells (a and b themselves are
// tiles), or INT_MAX when none exists: a 0-1 breadth-first search over (cell, direction),
// independent of the game's search.
inline int FewestTurns(const GamePlaying& g, Vec2 a, Vec2 b) {
    static constexpr int dr[4] = {-1, 1, 0, 0};
    static constexpr int dc[4] = {0, 0, -1, 1};
    static constexpr int reverse[4] = {1, 0, 3, 2};
    struct State {
        int r, c, d, turns;
    };
    std::vector<int> best(static_cast<std::size_t>(g.row * g.col) * 4, INT_MAX);
    auto slot = [&](int r, int c, int d) -> int& {
        return best[static_cast<std::size_t>((r * g.col + c) * 4 + d)];
    };
    std::deque<State> queue;
    int answer = INT_MAX;
    auto step = [&](int r, int c, int d, int turns, bool front) {
        const int nr = r + dr[d];
        const int nc = c + dc[d];
        if (nr < 0 || nr >= g.row || nc < 0 || nc >= g.col) return;
        if (nr == b.R && nc == b.C) {
            if (turns < answer) answer = turns;
            return;
        }
        if (g.map(nr, nc) || turns >= slot(nr, nc, d)) return;
        slot(nr, nc, d) = turns;
        if (front) {
            queue.push_front({nr, nc, d, turns});
        } else {
            queue.push_back({nr, nc, d, turns});
        }
    };
    for (int d = 0; d < 4; ++d) step(a.R, a.C, d, 0, false);
    while (!queue.empty()) {
        const State s = queue.front();
        queue.pop_front();
        if (s.turns > slot(s.r, s.c, s.d)) continue;  // stale entry
        for (int nd = 0; nd < 4; ++nd) {
            if (nd == reverse[s.d]) continue;
            step(s.r, s.c, nd, s.turns + (nd == s.d ? 0 : 1), nd == s.d);
        }
    }
    return answer;
}

// Empty string when p is a real connection of a and b: it runs from a to b, each
// neighbouring pair of points is one straight segment, and every cell it passes,
// turning cells included, is empty. Otherwise a description of the fault.
inline std::string PathFault(const GamePlaying& g, const LPath& p, Vec2 a, Vec2 b) {
    if (p.N < 2 || p.N > 4) return "bad N " + std::to_string(p.N);
    if (!(p.PATH[0] == a)) return "does not start at the start";
    if (!(p.PATH[p.N - 1] == b)) return "does not end at the end";
    for (int i = 0; i + 1 < p.N; ++i) {
        const Vec2 u = p.PATH[i];
        const Vec2 v = p.PATH[i + 1];
        if (u.R != v.R && u.C != v.C) return "segment " + std::to_string(i) + " not straight";
        if (u == v) return "segment " + std::to_string(i) + " empty";
        const int sr = (v.R > u.R) - (v.R < u.R);
        const int sc = (v.C > u.C) - (v.C < u.C);
        for (Vec2 x(u.R + sr, u.C + sc); !(x == v); x = Vec2(x.R + sr, x.C + sc)) {
            if (g.map[x]) return "segment " + std::to_string(i) + " crosses a tile at " + x.Print();
        }
        if (i + 1 < p.N - 1 && g.map[v]) return "turning cell " + v.Print() + " holds a tile";
    }
    return "";
}

}  // namespace game::test
