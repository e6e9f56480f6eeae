// Values kept per Unicode code point, found without a search for Latin-1 and by a binary
// search beyond it: the text renderers look every letter up each frame.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class CodepointMap {
  public:
    // Null when the code point has no value yet. Valid until the next Insert.
    const T* Find(uint32_t codepoint) const {
        const int at = IndexOf(codepoint);
        return at < 0 ? nullptr : &values_[static_cast<std::size_t>(at)];
    }
    const T& Insert(uint32_t codepoint, T value) {
        values_.push_back(std::move(value));
        const int at = static_cast<int>(values_.size()) - 1;
        if (codepoint < kLatin1) {
            latin1_[codepoint] = at + 1;
        } else {
            others_.insert(std::lower_bound(others_.begin(), others_.end(), Key(codepoint)),
                           {codepoint, at});
        }
        return values_.back();
    }
    void Clear() {
        values_.clear();
        others_.clear();
        latin1_.fill(0);
    }
    std::size_t size() const { return values_.size(); }

  private:
    static constexpr uint32_t kLatin1 = 256;
    static std::pair<uint32_t, int> Key(uint32_t codepoint) { return {codepoint, -1}; }
    int IndexOf(uint32_t codepoint) const {
        if (codepoint < kLatin1) return latin1_[codepoint] - 1;
        const auto it = std::lower_bound(others_.begin(), others_.end(), Key(codepoint));
        return it != others_.end() && it->first == codepoint ? it->second : -1;
    }

    std::vector<T> values_;
    std::array<int, kLatin1> latin1_{};             // index + 1; 0 for none
    std::vector<std::pair<uint32_t, int>> others_;  // sorted by code point
};

}  // namespace engine
