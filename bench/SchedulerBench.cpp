// Frame scheduler cost: 1,000 live tasks resumed once per frame.
#include <benchmark/benchmark.h>

#include "engine/scene/Scene.h"

namespace {

struct Owner : engine::Component {};

// The loop has no exit, so a started task stays live and adds one to counter at each resume.
engine::Task Spin(int& counter) {
    for (;;) {
        ++counter;
        co_await engine::NextFrame();
    }
}

void BM_SchedulerResume1000Tasks(benchmark::State& state) {
    engine::Scene scene;
    Owner& owner = scene.CreateNode("owner").AddComponent<Owner>();
    scene.Awaken();
    int counter = 0;
    constexpr int kTasks = 1000;
    for (int i = 0; i < kTasks; ++i) owner.StartTask(Spin(counter));
    for (auto _ : state) {
        scene.RunFrame(1.0 / 60.0);
    }
    // Makes the final count observable, so the optimizer cannot drop the increments.
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * kTasks);
    // Inverting the rate gives elapsed time per resume, in seconds: 100 frames in 2 ms are 100,000
    // resumes, so 2e-8, or 20 ns.
    state.counters["ns_per_task"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTasks,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SchedulerResume1000Tasks);

}  // namespace
