// Google Benchmark cases for the board rules on the default 10 x 14 board (ring
// included): the dead-board test after a typical removal and in its worst case (each
// also with the step-by-step test it replaced, tests/board/ReferenceSearch.h), and a
// whole removal (both taps with the pair test, the removal's first step and the slide,
// then the dead-board test of its second step). Heap allocations in the measured code
// are reported per iteration as allocs_per_iter (target 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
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

// Out of line, as the game's CheckIsAvailable is: a profile (bench/README.md) counts each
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
