// SHA-256 of whole buffers, for checking the asset files against their manifest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
  public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();
    void Update(const uint8_t* data, std::size_t size);
    // The digest of everything given so far; the object is spent afterwards.
    Digest Finish();

    static Digest Of(const uint8_t* data, std::size_t size);
    static Digest Of(std::string_view text) {
        return Of(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    // Lowercase hex, as the manifest writes it.
    static std::string Hex(const Digest& digest);

  private:
    void Block(const uint8_t* block);

    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    uint64_t length_ = 0;  // bytes
};

}  // namespace engine
