// In-memory preference store: a sorted map, nothing persisted.
#include "engine/store/MemoryPrefs.h"

namespace engine {

bool MemoryPrefs::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

int MemoryPrefs::GetInt(std::string_view key, int fallback) const {
    const auto it = entries_.find(key);
    return it != entries_.end() ? it->second : fallback;
}

void MemoryPrefs::SetInt(std::string_view key, int value) {
    // Look up first so overwriting an existing key does not allocate a key string.
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second = value;
    } else {
        entries_.emplace(std::string(key), value);
    }
}

}  // namespace engine
