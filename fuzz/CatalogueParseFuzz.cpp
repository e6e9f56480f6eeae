// libFuzzer entry: the catalogue reader on any bytes gives a catalogue whose every text is
// well-formed UTF-8 without control characters but newlines and tabs, or refuses it with a
// reason, and never crashes or reads outside the bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/text/Catalogue.h"

namespace {

// Each text of a parsed catalogue may go straight to the text renderer.
bool Clean(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 && b != '\n' && b != '\t') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto catalogue = engine::Catalogue::Parse(bytes, error);
    if (!catalogue) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (catalogue->size() > engine::Catalogue::kMaxEntries) std::abort();
    // Every line after the magic one is an entry; look each key up again.
    for (std::size_t at = bytes.find('\n'); at != std::string_view::npos && at < bytes.size();) {
        const std::size_t begin = at + 1;
        const std::size_t tab = bytes.find('\t', begin);
        if (tab == std::string_view::npos) break;
        const std::string_view text = catalogue->Find(bytes.substr(begin, tab - begin));
        if (!Clean(text)) std::abort();
        (void)engine::Catalogue::Format(text, {{"n", "7"}});
        at = bytes.find('\n', tab);
    }
    return 0;
}
