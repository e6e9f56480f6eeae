// Google Benchmark cases for the pair test GamePlaying::CheckpairOnly on the default
// 10 x 14 board (ring included): empty, half full and full. Heap allocations inside the
// timed loop are counted (bench/AllocCounter) and reported per call as the counter
// allocs_per_call (target 0).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "board/GamePlaying.h"

namespace {

using game::GamePlaying;
using game::Vec2;

constexpr int kRows = 10;  // default board, ring included
constexpr int kCols = 14;

// '.' empty, '#' tile, 'S' start, 'E' end; one line per grid row.
struct Setup {
    GamePlaying game;
    Vec2 start;
    Vec2 end;

    explicit Setup(const std::vector<std::string>& picture) {
        game.ResizeGrids(kRows, kCols);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                const char ch = picture[r][c];
                if (ch == '.') continue;
                game.map(r, c) = true;
                if (ch == 'S') start = Vec2(r, c);
                if (ch == 'E') end = Vec2(r, c);
            }
        }
        game.pos1 = start;
    }
};

void RunSearch(benchmark::State& state, Setup& s, int expectedPoints) {
    const auto check = s.game.CheckpairOnly(s.start, s.end);
    const int points = check ? check->N : 0;
    if (points != expectedPoints) {
        state.SkipWithError(("unexpected path: " + (check ? check->Print() : "absent")).c_str());
        return;
    }
    const long long before = game::AllocCounter::count();
    for (auto _ : state) {
        auto path = s.game.CheckpairOnly(s.start, s.end);
        benchmark::DoNotOptimize(path);
        benchmark::ClobberMemory();
    }
    const long long allocations = game::AllocCounter::count() - before;
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Empty board: only the pair is on it; an L path (three points).
void BM_Search_EmptyBoard(benchmark::State& state) {
    Setup s({
        "..............",
        "..............",
        "..S...........",
        "..............",
        "..............",
        "...........E..",
        "..............",
        "..............",
        "..............",
        "..............",
    });
    RunSearch(state, s, 3);
}
BENCHMARK(BM_Search_EmptyBoard);

// Half the inner cells hold tiles (48 of 96, a fixed pseudo-random deal).
std::vector<std::string> HalfBoard(Vec2 start, Vec2 end) {
    std::vector<std::string> picture = {
        "..............", ".#.#..##.#.##.", "..#.#.#..#..#.", ".#.##...#.##..", "...#.##.#.#.#.",
        ".##.#..#..#.#.", ".#..#.#.##..#.", "..#.#.#..#.#..", ".#.#.##.#..##.", "..............",
    };
    picture[start.R][start.C] = 'S';
    picture[end.R][end.C] = 'E';
    return picture;
}

// Half full, a pair joined by a four-point path through the ring: (5,7)(9,7)(9,11)(8,11).
void BM_Search_HalfBoard(benchmark::State& state) {
    Setup s(HalfBoard(Vec2(5, 7), Vec2(8, 11)));
    RunSearch(state, s, 4);
}
BENCHMARK(BM_Search_HalfBoard);

// Half full, a pair that does not connect: all the walks run until they fail.
void BM_Search_HalfBoardNoPath(benchmark::State& state) {
    Setup s(HalfBoard(Vec2(5, 7), Vec2(2, 4)));
    RunSearch(state, s, 0);
}
BENCHMARK(BM_Search_HalfBoardNoPath);

// Full board: every inner cell holds a tile; the pair connects through the ring row 0.
void BM_Search_FullBoardThroughRing(benchmark::State& state) {
    std::vector<std::string> picture(kRows, std::string(kCols, '.'));
    for (int r = 1; r < kRows - 1; ++r)
        for (int c = 1; c < kCols - 1; ++c) picture[r][c] = '#';
    picture[1][2] = 'S';
    picture[1][6] = 'E';
    Setup s(picture);
    RunSearch(state, s, 4);
}
BENCHMARK(BM_Search_FullBoardThroughRing);

}  // namespace
