// Google Benchmark cases for the pair test GamePlaying::CheckpairOnly on the default
// 10 x 14 board (ring included): empty, half full and full, and random pairs on boards of
// five densities, fresh layouts and trained ones, side by side with the step-by-step
// search it replaced (tests/board/ReferenceSearch.h). Heap allocations inside the timed loop are
// counted (bench/AllocCounter) and reported per call as the counter allocs_per_call (target 0).
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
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

void ReportAllocations(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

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
    ReportAllocations(state, game::AllocCounter::count() - before);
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
//
// Each density is measured two ways. Fresh: 65 536 layouts, each with the tiles of one
// query pair (start and end, the start also pos1, as the board types call the test), are
// copied one after another into one search object, whose grids stay in the cache as in
// play. No layout comes back within a run of the predictor's memory, so every walk end is
// as unforeseen as in play; the copy (BM_FreshLayoutCopy, about 2 ns) is inside the timed
// call on both sides, which can only narrow the ratio. Trained: 256 boards cycled, the
// figure the branch predictor learns by heart; kept beside the fresh one, not as play.

enum class Side { Game, Reference, CopyOnly };

// Out of line, as the game's CheckpairOnly is: both sides pay one call, and a profile
// (bench/profile-search) counts each per call.
[[gnu::noinline]] std::optional<game::LPath> ReferencePairTest(GamePlaying& g, Vec2 v0, Vec2 v1) {
    return game::test::reference::CheckpairOnly(g, v0, v1);
}

std::optional<game::LPath> PairTest(Side side, GamePlaying& g, Vec2 v0, Vec2 v1) {
    return side == Side::Game ? g.CheckpairOnly(v0, v1) : ReferencePairTest(g, v0, v1);
}

// A board of the density with the two query tiles on it, drawn from rng.
struct Layout {
    std::array<game::Flag, kRows * kCols> map{};
    Vec2 start;
    Vec2 end;

    Layout(int percent, std::mt19937& rng) {
        std::bernoulli_distribution tile(percent / 100.0);
        std::uniform_int_distribution<int> r(1, kRows - 2);
        std::uniform_int_distribution<int> c(1, kCols - 2);
        for (int i = 1; i < kRows - 1; ++i)
            for (int j = 1; j < kCols - 1; ++j) map[i * kCols + j] = tile(rng);
        start = Vec2(r(rng), c(rng));
        end = start;
        while (end == start) end = Vec2(r(rng), c(rng));
        map[start.R * kCols + start.C] = true;
        map[end.R * kCols + end.C] = true;
    }

    void CopyInto(GamePlaying& g) const {
        std::memcpy(static_cast<void*>(g.map.Data()), map.data(), sizeof map);
        g.pos1 = start;
    }
};

// The fresh layouts of one density, built once and shared by every side.
struct FreshLayouts {
    static constexpr std::size_t kLayouts = 1 << 16;
    std::vector<Layout> layouts;
    int connected = 0;

    explicit FreshLayouts(int percent) {
        std::mt19937 rng(static_cast<unsigned>(9000 + percent));
        layouts.reserve(kLayouts);
        GamePlaying g;
        g.ResizeGrids(kRows, kCols);
        for (std::size_t i = 0; i < kLayouts; ++i) {
            const Layout& l = layouts.emplace_back(percent, rng);
            l.CopyInto(g);
            connected += g.CheckpairOnly(l.start, l.end).has_value();
        }
    }

    static const FreshLayouts& Of(int percent) {
        static std::unique_ptr<FreshLayouts> sets[101];
        if (!sets[percent]) sets[percent] = std::make_unique<FreshLayouts>(percent);
        return *sets[percent];
    }
};

template <Side kSide>
void RunFresh(benchmark::State& state) {
    const int percent = static_cast<int>(state.range(0));
    const FreshLayouts& d = FreshLayouts::Of(percent);
    GamePlaying g;
    g.ResizeGrids(kRows, kCols);
    const long long before = game::AllocCounter::count();
    std::size_t b = 0;
    for (auto _ : state) {
        const Layout& l = d.layouts[b];
        l.CopyInto(g);
        if constexpr (kSide != Side::CopyOnly) {
            auto path = PairTest(kSide, g, l.start, l.end);
            benchmark::DoNotOptimize(path);
        }
        benchmark::ClobberMemory();
        b = (b + 1) % FreshLayouts::kLayouts;
    }
    ReportAllocations(state, game::AllocCounter::count() - before);
    state.counters["connected"] =
        static_cast<double>(d.connected) / static_cast<double>(FreshLayouts::kLayouts);
    state.counters["layouts"] = static_cast<double>(FreshLayouts::kLayouts);
}

// 256 boards of one density, each a search object of its own with its layout.
struct TrainedBoards {
    static constexpr int kBoards = 256;
    std::vector<std::unique_ptr<GamePlaying>> boards;
    std::vector<Vec2> ends;
    int connected = 0;

    explicit TrainedBoards(int percent) {
        std::mt19937 rng(static_cast<unsigned>(4000 + percent));
        for (int b = 0; b < kBoards; ++b) {
            auto& g = *boards.emplace_back(std::make_unique<GamePlaying>());
            g.ResizeGrids(kRows, kCols);
            const Layout l(percent, rng);
            l.CopyInto(g);
            ends.push_back(l.end);
            connected += g.CheckpairOnly(l.start, l.end).has_value();
        }
    }
};

template <Side kSide>
void RunTrained(benchmark::State& state) {
    static std::unique_ptr<TrainedBoards> sets[101];  // built once, shared by both sides
    const int percent = static_cast<int>(state.range(0));
    if (!sets[percent]) sets[percent] = std::make_unique<TrainedBoards>(percent);
    TrainedBoards& d = *sets[percent];
    const long long before = game::AllocCounter::count();
    int b = 0;
    for (auto _ : state) {
        GamePlaying& g = *d.boards[static_cast<std::size_t>(b)];
        auto path = PairTest(kSide, g, *g.pos1, d.ends[static_cast<std::size_t>(b)]);
        benchmark::DoNotOptimize(path);
        benchmark::ClobberMemory();
        b = (b + 1) % TrainedBoards::kBoards;
    }
    ReportAllocations(state, game::AllocCounter::count() - before);
    state.counters["connected"] = static_cast<double>(d.connected) / TrainedBoards::kBoards;
    state.counters["layouts"] = TrainedBoards::kBoards;
}

// Tile density in percent of the inner cells.
void Densities(benchmark::internal::Benchmark* b) {
    for (int percent : {0, 30, 60, 95, 100}) b->Arg(percent);
}

void BM_PairTest_Fresh(benchmark::State& state) {
    RunFresh<Side::Game>(state);
}
void BM_PairTestReference_Fresh(benchmark::State& state) {
    RunFresh<Side::Reference>(state);
}
void BM_FreshLayoutCopy(benchmark::State& state) {
    RunFresh<Side::CopyOnly>(state);
}
void BM_PairTest_Trained(benchmark::State& state) {
    RunTrained<Side::Game>(state);
}
void BM_PairTestReference_Trained(benchmark::State& state) {
    RunTrained<Side::Reference>(state);
}
BENCHMARK(BM_PairTest_Fresh)->Apply(Densities);
BENCHMARK(BM_PairTestReference_Fresh)->Apply(Densities);
BENCHMARK(BM_FreshLayoutCopy)->Apply(Densities);
BENCHMARK(BM_PairTest_Trained)->Apply(Densities);
BENCHMARK(BM_PairTestReference_Trained)->Apply(Densities);

}  // namespace
