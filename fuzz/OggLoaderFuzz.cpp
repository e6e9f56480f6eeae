// libFuzzer entry: the sound loader on any bytes gives a playable clip or nothing with one
// error line, and never crashes, leaks or reads outside the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/OggDecoder.h"
#include "engine/services/Log.h"

namespace {
int g_errors = 0;
}  // namespace

// The loader's lines are counted, not printed: millions of them would slow the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetCapture([](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++g_errors;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_errors = 0;
    engine::Resources::Clear();
    const std::vector<uint8_t> bytes(data, data + size);
    const std::optional<engine::AudioClip> clip = engine::OggDecoder::Decode(bytes, "fuzz.ogg");
    const bool broken = !engine::Resources::broken().empty();
    const char* problem = nullptr;
    if (!clip && (!broken || g_errors != 1)) problem = "refused without exactly one error line";
    if (broken != (g_errors > 0)) problem = "an error line and the broken list disagree";
    if (clip && (clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0 ||
                 clip->samples.empty() || clip->samples.size() % clip->channels != 0)) {
        problem = "a clip that cannot be played";
    }
    if (problem) {
        std::fprintf(stderr, "sound loader: %s\n", problem);
        std::abort();
    }
    return 0;
}
