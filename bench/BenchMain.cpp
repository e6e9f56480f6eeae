// The benchmark binary's entry point: Google Benchmark's own flags, and where the game's
// log lines go while the cases run. The scene cases log as play does (an ad loaded for
// every level, hundreds of lines in a full run), which would bury the figures: by default
// only error lines reach stderr; with --log_file=PATH every line is appended to PATH and
// none to stderr.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/services/Log.h"

int main(int argc, char** argv) {
    constexpr std::string_view kLogFlag = "--log_file=";
    std::string logFile;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(kLogFlag)) {
            logFile = arg.substr(kLogFlag.size());
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (!logFile.empty()) {
        const std::string error = engine::Log::SetFile(logFile);
        if (!error.empty()) {
            std::fprintf(stderr, "critter_bench: no log file: %s\n", error.c_str());
            return 1;
        }
        engine::Log::SetCapture([](engine::LogLevel, std::string_view) {});
    } else {
        engine::Log::SetCapture([](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Error) return;
            std::fprintf(stderr, "critter_bench error: %.*s\n", static_cast<int>(line.size()),
                         line.data());
        });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::Log::SetCapture(nullptr);
    engine::Log::SetFile("");
    return 0;
}
