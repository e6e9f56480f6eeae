// The asset check's SHA-256 against the published test vectors and the padding's edge lengths.
#include "engine/assets/Sha256.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::Sha256;

// Pairs messages with their known SHA-256 digests in lowercase hex and checks each pair along two
// routes: the whole message through Of, and the same bytes in pieces through Update and Finish.
// Both tests draw on the one table, so a new entry is covered by both.
struct Vector {
    std::string message;
    const char* digest;
};

// Padding adds at least 9 bytes, one marker byte and an 8-byte length, to fill 64-byte blocks. So
// 55 + 9 = 64 fills one block exactly, 56 spills into a second, and 119 + 9 = 128 fills two.
std::vector<Vector> Vectors() {
    return {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
         "m"
         "nopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        // Around the block size: the length fits beside the last bytes (55), only in a block
        // of its own (56, 63), and whole blocks with and without a byte over.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
}

TEST(Sha256Test, WholeMessagesGiveThePublishedDigests) {
    for (const Vector& v : Vectors()) {
        SCOPED_TRACE(std::to_string(v.message.size()) + " bytes");
        EXPECT_EQ(Sha256::Hex(Sha256::Of(v.message)), v.digest);
    }
}

TEST(Sha256Test, AMessageFedInPiecesOfAnySizeGivesTheSameDigest) {
    for (const Vector& v : Vectors()) {
        // Sizes 63 and 65 make the piece ends drift across the block boundaries, 64 lines up with
        // them, and 1000 brings 15 whole blocks and 40 bytes over in one call.
        for (const std::size_t piece : {1u, 3u, 63u, 64u, 65u, 1000u}) {
            SCOPED_TRACE(std::to_string(v.message.size()) + " bytes in pieces of " +
                         std::to_string(piece));
            Sha256 sha;
            const auto* bytes = reinterpret_cast<const uint8_t*>(v.message.data());
            // The empty message never enters the loop, so Finish is also tested without any Update
            // before it.
            for (std::size_t at = 0; at < v.message.size(); at += piece) {
                // The last piece may be short: 56 bytes in pieces of 3 end with 2 bytes at offset
                // 54.
                sha.Update(bytes + at, std::min(piece, v.message.size() - at));
            }
            EXPECT_EQ(Sha256::Hex(sha.Finish()), v.digest);
        }
    }
}

}  // namespace
