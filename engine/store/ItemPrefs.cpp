// Reading the items with the desktop store's rules, and writing each change through.
#include "engine/store/ItemPrefs.h"

#include <charconv>
#include <utility>

#include "engine/services/Log.h"
#include "engine/store/FilePrefs.h"

namespace engine {

namespace {

// A name from outside is shown cut short: an item can be of any length.
constexpr std::size_t kShownKeyBytes = 64;

}  // namespace

// The storage is read once, here, and items_ is used without a null check, so the caller must pass
// one. On a refused read values_ stays empty and GetInt answers with its fallbacks.
ItemPrefs::ItemPrefs(std::unique_ptr<Items> items) : items_(std::move(items)) {
    const std::optional<std::string> text = items_->ReadAll();
    if (!text) {
        storageFailed_ = true;
        Log::Error("prefs: " + std::string(items_->name()) +
                   " refuses to be read; progress lasts this visit only");
        return;
    }
    Load(*text);
}

void ItemPrefs::Load(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t keyEnd = text.find('\n', at);
        // A pair counts only when both of its newlines are present, so "a\n1\nb\n2" loads a and
        // drops b.
        if (keyEnd == std::string_view::npos) break;
        const std::size_t valueEnd = text.find('\n', keyEnd + 1);
        if (valueEnd == std::string_view::npos) break;
        const std::string_view key = text.substr(at, keyEnd - at);
        const std::string_view digits = text.substr(keyEnd + 1, valueEnd - keyEnd - 1);
        // Moved on before the checks, so the continue below goes to the next pair instead of
        // reading this one forever.
        at = valueEnd + 1;
        int value = 0;
        const char* end = digits.data() + digits.size();
        const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
        // from_chars reports an empty or out-of-range number through ec, but stops quietly at the
        // x in "12x"; comparing ptr with end catches that.
        if (!FilePrefs::IsValidKey(key) || ec != std::errc() || ptr != end) {
            Log::Info("prefs: " + std::string(items_->name()) + " item \"" +
                      std::string(key.substr(0, kShownKeyBytes)) +
                      "\" is not a key with a whole-number value; left alone");
            continue;
        }
        // emplace keeps the first value if a key comes twice.
        values_.emplace(key, value);
    }
}

bool ItemPrefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int ItemPrefs::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void ItemPrefs::SetInt(std::string_view key, int value) {
    if (!FilePrefs::IsValidKey(key)) {
        Log::Error("prefs: refusing a key with spaces, '=' or control characters");
        return;
    }
    const auto it = values_.find(key);
    // An unchanged value costs no write; a new key is written even when its value is 0.
    if (it != values_.end() && it->second == value) return;
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(key, value);
    }
    // Checked after the map is updated, so GetInt sees the change even when storage has failed.
    if (storageFailed_) return;
    if (!items_->Write(std::string(key), value)) {
        storageFailed_ = true;
        Log::Error("prefs: " + std::string(items_->name()) +
                   " refused to store progress; it lasts this visit only");
    }
}

}  // namespace engine
