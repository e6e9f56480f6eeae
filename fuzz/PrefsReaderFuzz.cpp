// libFuzzer entry: the prefs file reader on any bytes must not crash and must keep every
// good line spliced among the garbage (the properties live in PrefsReaderCheck.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/PrefsReaderCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem =
        engine::fuzz::CheckPrefsReader({reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "prefs reader: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
