// localStorage reads and writes through EM_JS, parsed with the desktop store's rules.
#include "platform/web/WebPrefs.h"

#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdlib>
#include <string>

#include "engine/services/Log.h"
#include "engine/store/FilePrefs.h"

namespace {

// Every item as "key\nvalue\n" pairs in one malloc'ed string (freed by the caller), or
// null when the browser refuses storage.
// clang-format off
EM_JS(char*, critter_storage_dump, (), {
    try {
        var out = "";
        for (var i = 0; i < localStorage.length; ++i) {
            var key = localStorage.key(i);
            var value = localStorage.getItem(key);
            // A line end inside would split the pair; such an item cannot be ours.
            if (key.indexOf("\n") >= 0 || value.indexOf("\n") >= 0) continue;
            out += key + "\n" + value + "\n";
        }
        var size = lengthBytesUTF8(out) + 1;
        var ptr = _malloc(size);
        stringToUTF8(out, ptr, size);
        return ptr;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, critter_storage_set, (const char* key, int value), {
    try {
        localStorage.setItem(UTF8ToString(key), String(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

namespace engine {

WebPrefs::WebPrefs() {
    char* dump = critter_storage_dump();
    if (!dump) {
        storageFailed_ = true;
        Log::Error("prefs: the browser refuses local storage; progress lasts this visit only");
        return;
    }
    const std::string_view text(dump);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t keyEnd = text.find('\n', at);
        if (keyEnd == std::string_view::npos) break;
        const std::size_t valueEnd = text.find('\n', keyEnd + 1);
        if (valueEnd == std::string_view::npos) break;
        const std::string_view key = text.substr(at, keyEnd - at);
        const std::string_view digits = text.substr(keyEnd + 1, valueEnd - keyEnd - 1);
        at = valueEnd + 1;
        int value = 0;
        const char* end = digits.data() + digits.size();
        const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
        if (!FilePrefs::IsValidKey(key) || digits.empty() || ec != std::errc() || ptr != end) {
            Log::Info("prefs: local storage item \"" + std::string(key.substr(0, 64)) +
                      "\" is not a key with a whole-number value; left alone");
            continue;
        }
        values_.emplace(key, value);
    }
    std::free(dump);
}

bool WebPrefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int WebPrefs::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void WebPrefs::SetInt(std::string_view key, int value) {
    if (!FilePrefs::IsValidKey(key)) {
        Log::Error("prefs: refusing a key with spaces, '=' or control characters");
        return;
    }
    const auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(key, value);
    }
    if (storageFailed_) return;
    if (!critter_storage_set(std::string(key).c_str(), value)) {
        storageFailed_ = true;
        Log::Error("prefs: the browser refused to store progress; it lasts this visit only");
    }
}

}  // namespace engine
