// The in-memory preference store: the built-in current store and the one tests install.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/store/PrefsStore.h"

namespace engine {

class MemoryPrefs final : public PrefsStore {
  public:
    // Transparent comparison: lookups by string_view never build a std::string.
    using Entries = std::map<std::string, int, std::less<>>;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    void SetInt(std::string_view key, int value) override;

    void Clear() { entries_.clear(); }
    // Every stored key in byte order; tests compare it with what they expect the game wrote.
    const Entries& entries() const { return entries_; }

  private:
    Entries entries_;
};

}  // namespace engine
