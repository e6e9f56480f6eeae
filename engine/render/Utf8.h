// UTF-8 decoding for the text renderers: texts come from the catalogues and the player's
// names, so malformed bytes must read as something drawable, never past the string's end.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

class Utf8 {
  public:
    static constexpr uint32_t kReplacement = 0xFFFD;
    // One code point from text[i], moving i past it; malformed bytes read as U+FFFD.
    static uint32_t Next(std::string_view text, std::size_t& i);
};

}  // namespace engine
