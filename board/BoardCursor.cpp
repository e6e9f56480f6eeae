// Cursor steps over the live cells, skipping holes.
#include "board/BoardCursor.h"

#include <cstdlib>
#include <deque>

namespace game {
namespace {

bool Inside(const Grid<Flag>& g, Vec2 v) {
    return v.R >= 0 && v.C >= 0 && v.R < g.Rows() && v.C < g.Cols();
}

}  // namespace

Vec2 BoardCursor::Move(const Grid<Flag>& live, Vec2 from, Step step) {
    if (!Inside(live, from) || std::abs(step.R) + std::abs(step.C) != 1) return from;
    // The same line first: a player stepping along a row expects to stay on it.
    for (Vec2 v(from.R + step.R, from.C + step.C); Inside(live, v);
         v = Vec2(v.R + step.R, v.C + step.C)) {
        if (live[v]) return v;
    }
    // Then the lines beyond, nearest first; across each, the cell nearest `from`'s line.
    const Step across(step.C != 0 ? 1 : 0, step.R != 0 ? 1 : 0);
    const int width = step.R != 0 ? live.Cols() : live.Rows();
    for (Vec2 line(from.R + step.R, from.C + step.C); Inside(live, line);
         line = Vec2(line.R + step.R, line.C + step.C)) {
        for (int d = 1; d < width; ++d) {
            for (const int sign : {-1, 1}) {
                const Vec2 v(line.R + sign * d * across.R, line.C + sign * d * across.C);
                if (Inside(live, v) && live[v]) return v;
            }
        }
    }
    return from;
}

std::optional<Vec2> BoardCursor::Start(const Grid<Flag>& live) {
    std::optional<Vec2> best;
    int bestDistance = 0;
    // Doubled coordinates keep the middle of an even grid whole.
    const int midR = live.Rows() - 1, midC = live.Cols() - 1;
    for (int r = 0; r < live.Rows(); ++r) {
        for (int c = 0; c < live.Cols(); ++c) {
            if (!live(r, c)) continue;
            const int distance = std::abs(2 * r - midR) + std::abs(2 * c - midC);
            if (!best || distance < bestDistance) {
                best = Vec2(r, c);
                bestDistance = distance;
            }
        }
    }
    return best;
}

std::vector<BoardCursor::Step> BoardCursor::Route(const Grid<Flag>& live, Vec2 from, Vec2 to) {
    if (!Inside(live, from) || !Inside(live, to) || from == to || !live[to]) return {};
    // Breadth first over the cells the cursor can stand on; each remembers its way in.
    Grid<int> cameBy;  // index into kSteps, -1 unvisited, 4 the start
    cameBy.Resize(live.Rows(), live.Cols(), -1);
    cameBy[from] = 4;
    Grid<Vec2> cameFrom;
    cameFrom.Resize(live.Rows(), live.Cols());
    std::deque<Vec2> open{from};
    while (!open.empty() && cameBy[to] < 0) {
        const Vec2 at = open.front();
        open.pop_front();
        for (int k = 0; k < 4; ++k) {
            const Vec2 next = Move(live, at, kSteps[k]);
            if (cameBy[next] >= 0) continue;
            cameBy[next] = k;
            cameFrom[next] = at;
            open.push_back(next);
        }
    }
    std::vector<Step> steps;
    if (cameBy[to] < 0) return steps;
    for (Vec2 v = to; !(v == from); v = cameFrom[v]) steps.insert(steps.begin(), kSteps[cameBy[v]]);
    return steps;
}

}  // namespace game
