// Google Benchmark cases for the board rules on the default 10 x 14 board (ring
// included): the dead-board test after a typical removal, in its worst case and on random
// boards of four densities (each also with the step-by-step test it replaced,
// tests/board/ReferenceSearch.h), and a
// whole removal (both taps with the pair test, the removal's first step and the slide,
// then the dead-board test of its second step). Heap allocations in the measured code
// are reported per iteration as allocs_per_iter (target 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/AllocCounter.h"
#include "level/CuberCreater.h"
#include "tests/board/BoardScene.h"
#include "tests/board/ReferenceSearch.h"

namespace {

using game::AllocCounter;
using game::Boxlet;
using game::GamePlaying;
using game::Vec2;
using game::test::BoardScene;

constexpr int kBoomFrames = 12;  // the removal's 0.2 s at 60 frames per second

void ReportAllocations(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_iter"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The first same-kind pair in row-major order that the player's pair test connects
// with its two tiles in different rows, so that a sliding board type moves two lines.
bool FindPairInTwoRows(BoardScene& s, Vec2& a, Vec2& b) {
    GamePlaying& g = s.rules;
    for (int i = 1; i < g.row - 1; ++i) {
        for (int j = 1; j < g.col - 1; ++j) {
            for (int k = i + 1; k < g.row - 1; ++k) {
                for (int l = 1; l < g.col - 1; ++l) {
                    if (s.TileAt(i, j).index != s.TileAt(k, l).index) continue;
                    g.pos1 = Vec2(i, j);
                    const bool connects = g.CheckpairOnly(Vec2(i, j), Vec2(k, l)).has_value();
                    g.pos1.reset();
                    if (connects) {
                        a = Vec2(i, j);
                        b = Vec2(k, l);
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// Out of line, as the game's CheckIsAvailable is: a profile (bench/profile-search) counts each
// per call.
[[gnu::noinline]] bool ReferenceDeadBoardTest(GamePlaying& g) {
    return game::test::reference::CheckIsAvailable(g);
}

// The game's dead-board test, or the reference's.
template <bool kReference>
bool DeadBoardTest(GamePlaying& g) {
    return kReference ? ReferenceDeadBoardTest(g) : g.CheckIsAvailable();
}

// A freshly dealt board after one removal, settled.
template <bool kReference>
void CheckIsAvailableAfterARemoval(benchmark::State& state) {
    BoardScene s(10, 14, 30);
    Vec2 a, b;
    if (!FindPairInTwoRows(s, a, b)) {
        state.SkipWithError("no pair on the dealt board");
        return;
    }
    s.Tap(a);
    s.Tap(b);
    s.driver.Step(kBoomFrames);
    s.Settle();
    if (!s.rules.CheckIsAvailable()) {
        state.SkipWithError("dead board after the removal");
        return;
    }
    state.counters["tiles_examined"] = s.rules.tcount;
    const long long before = AllocCounter::count();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DeadBoardTest<kReference>(s.rules));
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, AllocCounter::count() - before);
}
void BM_CheckIsAvailable_AfterARemoval(benchmark::State& state) {
    CheckIsAvailableAfterARemoval<false>(state);
}
void BM_CheckIsAvailableReference_AfterARemoval(benchmark::State& state) {
    CheckIsAvailableAfterARemoval<true>(state);
}
BENCHMARK(BM_CheckIsAvailable_AfterARemoval);
BENCHMARK(BM_CheckIsAvailableReference_AfterARemoval);

// A full board whose only connectable same-kind pair is the last one in row-major
// order: the neighbours (8,11) and (8,12), joined round through ring row 9. Every tile
// on the edge of the board has a kind of its own; the inner tiles, which the ring
// cannot reach, share kinds.
template <bool kReference>
void CheckIsAvailableWorstCase(benchmark::State& state) {
    BoardScene s(10, 14, 30);
    GamePlaying& g = s.rules;
    int kind = 100;
    for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= 12; ++c) {
            const bool edge = r == 1 || r == 8 || c == 1 || c == 12;
            s.TileAt(r, c).index = edge ? kind++ : 0;
        }
    }
    s.TileAt(8, 12).index = s.TileAt(8, 11).index;
    if (!g.CheckIsAvailable() || !(g.HINT_POS0 == Vec2(8, 11)) || !(g.HINT_POS1 == Vec2(8, 12))) {
        state.SkipWithError("the board's only pair is not the one found");
        return;
    }
    state.counters["tiles_examined"] = g.tcount;
    const long long before = AllocCounter::count();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DeadBoardTest<kReference>(g));
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, AllocCounter::count() - before);
}
void BM_CheckIsAvailable_WorstCase(benchmark::State& state) {
    CheckIsAvailableWorstCase<false>(state);
}
void BM_CheckIsAvailableReference_WorstCase(benchmark::State& state) {
    CheckIsAvailableWorstCase<true>(state);
}
BENCHMARK(BM_CheckIsAvailable_WorstCase);
BENCHMARK(BM_CheckIsAvailableReference_WorstCase);

// --- The dead-board test on random boards ----------------------------------------------
//
// 4096 boards of one density, dealt as play deals them (every kind an even number of
// times, 16 to 44 kinds), copied one after another into one search object whose grids
// stay in the cache: no board comes back within a run of the predictor's memory. The copy
// (BM_DeadBoardCopy_Random, tile pointers and map) is inside the timed call on both sides,
// which can only narrow the ratio. The two cases above are single boards tested over
// and over: the predictor learns them.

constexpr int kRows = 10;  // default board, ring included
constexpr int kCols = 14;
constexpr int kCells = kRows * kCols;

// One tile per kind: the dead-board test reads a cell's kind through its tile.
const std::vector<std::unique_ptr<Boxlet>>& KindTiles() {
    static const std::vector<std::unique_ptr<Boxlet>> tiles = [] {
        std::vector<std::unique_ptr<Boxlet>> v;
        for (int k = 0; k < game::CuberCreater::kMaxKinds; ++k) {
            v.push_back(std::make_unique<Boxlet>());
            v.back()->index = k;
        }
        return v;
    }();
    return tiles;
}

struct DealtBoard {
    std::array<game::Flag, kCells> map{};
    std::array<Boxlet*, kCells> tiles{};

    DealtBoard(int percent, std::mt19937& rng) {
        std::vector<int> cells;
        for (int r = 1; r < kRows - 1; ++r)
            for (int c = 1; c < kCols - 1; ++c) cells.push_back(r * kCols + c);
        std::shuffle(cells.begin(), cells.end(), rng);
        const int tilesOnBoard = static_cast<int>(cells.size()) * percent / 100 / 2 * 2;
        const int kinds =
            std::uniform_int_distribution<int>(16, game::CuberCreater::kMaxKinds)(rng);
        for (int t = 0; t < tilesOnBoard; ++t) {
            const auto cell = static_cast<std::size_t>(cells[static_cast<std::size_t>(t)]);
            map[cell] = true;
            tiles[cell] = KindTiles()[static_cast<std::size_t>(t / 2 % kinds)].get();
        }
    }

    void CopyInto(GamePlaying& g, game::Grid<Boxlet*>& grid) const {
        std::memcpy(static_cast<void*>(g.map.Data()), map.data(), sizeof map);
        std::memcpy(static_cast<void*>(grid.Data()), tiles.data(), sizeof tiles);
    }
};

struct DealtBoards {
    static constexpr std::size_t kBoards = 1 << 12;
    std::vector<DealtBoard> boards;
    int withPair = 0;

    explicit DealtBoards(int percent) {
        std::mt19937 rng(static_cast<unsigned>(5000 + percent));
        boards.reserve(kBoards);
        GamePlaying g;
        g.ResizeGrids(kRows, kCols);
        game::Grid<Boxlet*> grid;
        grid.Resize(kRows, kCols, nullptr);
        g.listScipt = &grid;
        for (std::size_t i = 0; i < kBoards; ++i) {
            boards.emplace_back(percent, rng).CopyInto(g, grid);
            withPair += g.CheckIsAvailable() && g.HINT_POS0.has_value();
        }
    }

    static const DealtBoards& Of(int percent) {
        static std::unique_ptr<DealtBoards> sets[101];
        if (!sets[percent]) sets[percent] = std::make_unique<DealtBoards>(percent);
        return *sets[percent];
    }
};

enum class Side { Game, Reference, CopyOnly };

template <Side kSide>
void RunRandomBoards(benchmark::State& state) {
    const int percent = static_cast<int>(state.range(0));
    const DealtBoards& d = DealtBoards::Of(percent);
    GamePlaying g;
    g.ResizeGrids(kRows, kCols);
    game::Grid<Boxlet*> grid;
    grid.Resize(kRows, kCols, nullptr);
    g.listScipt = &grid;
    const long long before = AllocCounter::count();
    std::size_t b = 0;
    for (auto _ : state) {
        d.boards[b].CopyInto(g, grid);
        if constexpr (kSide != Side::CopyOnly) {
            benchmark::DoNotOptimize(DeadBoardTest<kSide == Side::Reference>(g));
        }
        benchmark::ClobberMemory();
        b = (b + 1) % DealtBoards::kBoards;
    }
    ReportAllocations(state, AllocCounter::count() - before);
    state.counters["with_pair"] =
        static_cast<double>(d.withPair) / static_cast<double>(DealtBoards::kBoards);
    state.counters["layouts"] = static_cast<double>(DealtBoards::kBoards);
}

// Tile density in percent of the inner cells.
void Densities(benchmark::internal::Benchmark* b) {
    for (int percent : {30, 60, 80, 100}) b->Arg(percent);
}

void BM_CheckIsAvailable_Random(benchmark::State& state) {
    RunRandomBoards<Side::Game>(state);
}
void BM_CheckIsAvailableReference_Random(benchmark::State& state) {
    RunRandomBoards<Side::Reference>(state);
}
void BM_DeadBoardCopy_Random(benchmark::State& state) {
    RunRandomBoards<Side::CopyOnly>(state);
}
BENCHMARK(BM_CheckIsAvailable_Random)->Apply(Densities);
BENCHMARK(BM_CheckIsAvailableReference_Random)->Apply(Densities);
BENCHMARK(BM_DeadBoardCopy_Random)->Apply(Densities);

// Everything a removal changes, kept to put the board back between iterations.
struct BoardCopy {
    game::Grid<engine::Node*> nodes;
    game::Grid<Boxlet*> tiles;
    game::Grid<game::Flag> map;

    explicit BoardCopy(BoardScene& s)
        : nodes(s.builder.listBoxlet), tiles(s.builder.listScipt), map(s.rules.map) {}

    // Copies into storage of the same size: nothing is allocated.
    void Restore(BoardScene& s) const {
        s.builder.listBoxlet = nodes;
        s.builder.listScipt = tiles;
        s.rules.map = map;
        s.rules.StopAllTasks();
        s.lineNode.SetActive(false);
        for (int r = 1; r < s.rules.row - 1; ++r) {
            for (int c = 1; c < s.rules.col - 1; ++c) {
                Boxlet& tile = s.TileAt(r, c);
                tile.StopAllTasks();
                tile.Reset();
                tile.SetValue(r, c);
                tile.node()->SetLocalPosition(s.rules.POS(r, c));
            }
        }
        s.world.audio.ClearPlays();
        s.driver.Step();  // lets the scheduler drop the stopped tasks
    }
};

// Board type 2 (rows close up towards column 1), the pair in two rows.
void BM_WholeRemoval(benchmark::State& state) {
    BoardScene s(10, 14, 30);
    if (s.rules.checkType != 2) {
        state.SkipWithError("level 30 is expected to slide rows");
        return;
    }
    Vec2 a, b;
    if (!FindPairInTwoRows(s, a, b)) {
        state.SkipWithError("no pair on the dealt board");
        return;
    }
    const BoardCopy copy(s);
    // Warm the pools (frame tasks, glide queues, bursts) the way play does.
    for (int i = 0; i < 3; ++i) {
        s.Tap(a);
        s.Tap(b);
        s.rules.CheckImposible();
        copy.Restore(s);
    }
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = AllocCounter::count();
        s.Tap(a);
        s.Tap(b);
        s.rules.CheckImposible();
        allocations += AllocCounter::count() - before;
        state.PauseTiming();
        if (s.rules.map[a] || s.rules.number != 0) {
            state.SkipWithError("the pair was not removed");
            break;
        }
        copy.Restore(s);
        state.ResumeTiming();
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_WholeRemoval);

}  // namespace
