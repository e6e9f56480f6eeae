// Google Benchmark cases for the pair test GamePlaying::CheckpairOnly on the default
// 10 x 14 board (ring included): empty, half full and full, and random pairs on boards of
// five densities, side by side with the step-by-step search it replaced
// (tests/board/ReferenceSearch.h). Heap allocations inside the timed loop are counted
// (bench/AllocCounter) and reported per call as the counter allocs_per_call (target 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "board/GamePlaying.h"
#include "tests/board/ReferenceSearch.h"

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

// --- Random pairs by density, the game's search against the reference ---------------

// 256 boards of one density, each with the tiles of one query pair (start and end, the
// start also pos1, as the board types call the test): the loop cycles through them, so
// the figure is a mean over many layouts rather than one path.
struct DensityBoards {
    static constexpr int kBoards = 256;
    std::vector<std::unique_ptr<GamePlaying>> boards;
    std::vector<Vec2> ends;
    int connected = 0;

    explicit DensityBoards(int percent) {
        std::mt19937 rng(static_cast<unsigned>(4000 + percent));
        std::bernoulli_distribution tile(percent / 100.0);
        std::uniform_int_distribution<int> r(1, kRows - 2);
        std::uniform_int_distribution<int> c(1, kCols - 2);
        for (int b = 0; b < kBoards; ++b) {
            auto& g = *boards.emplace_back(std::make_unique<GamePlaying>());
            g.ResizeGrids(kRows, kCols);
            for (int i = 1; i < kRows - 1; ++i)
                for (int j = 1; j < kCols - 1; ++j) g.map(i, j) = tile(rng);
            const Vec2 start(r(rng), c(rng));
            Vec2 end = start;
            while (end == start) end = Vec2(r(rng), c(rng));
            g.map[start] = true;
            g.map[end] = true;
            g.pos1 = start;
            ends.push_back(end);
            connected += g.CheckpairOnly(start, end).has_value();
        }
    }
};

// Out of line, as the game's CheckpairOnly is: both sides pay one call, and a profile
// (bench/README.md) counts each per call.
[[gnu::noinline]] std::optional<game::LPath> ReferencePairTest(GamePlaying& g, Vec2 v0, Vec2 v1) {
    return game::test::reference::CheckpairOnly(g, v0, v1);
}

template <bool kReference>
void RunDensity(benchmark::State& state) {
    static std::unique_ptr<DensityBoards> sets[101];  // built once, shared by both sides
    const int percent = static_cast<int>(state.range(0));
    if (!sets[percent]) sets[percent] = std::make_unique<DensityBoards>(percent);
    DensityBoards& d = *sets[percent];
    const long long before = game::AllocCounter::count();
    int b = 0;
    for (auto _ : state) {
        GamePlaying& g = *d.boards[static_cast<std::size_t>(b)];
        const Vec2 end = d.ends[static_cast<std::size_t>(b)];
        auto path = kReference ? ReferencePairTest(g, *g.pos1, end) : g.CheckpairOnly(*g.pos1, end);
        benchmark::DoNotOptimize(path);
        benchmark::ClobberMemory();
        b = (b + 1) % DensityBoards::kBoards;
    }
    const long long allocations = game::AllocCounter::count() - before;
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["connected"] = static_cast<double>(d.connected) / DensityBoards::kBoards;
}

void BM_PairTest(benchmark::State& state) {
    RunDensity<false>(state);
}
void BM_PairTestReference(benchmark::State& state) {
    RunDensity<true>(state);
}
// Tile density in percent of the inner cells.
BENCHMARK(BM_PairTest)->Arg(0)->Arg(30)->Arg(60)->Arg(95)->Arg(100);
BENCHMARK(BM_PairTestReference)->Arg(0)->Arg(30)->Arg(60)->Arg(95)->Arg(100);

}  // namespace
