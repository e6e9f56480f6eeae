// The Ogg Vorbis loader: a good file becomes a named clip; missing, foreign, empty and
// damaged files give nothing, or what survives, with an error line naming the file.
#include "engine/audio/OggDecoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Log.h"
#include "tests/assets/GeneratedAssets.h"

namespace engine {
namespace {

// Binary mode keeps the bytes unchanged. A file that can't be opened yields an empty vector, not
// an error, so a test that depends on the size has to check it.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Captures error lines and cleans up a scratch file; needs nothing generated.
class OggDecoderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The callback holds this fixture's address, so TearDown has to remove it before the
        // fixture is destroyed. Lines below Error level are dropped and don't count in
        // OneErrorNaming.
        Log::SetCapture([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetCapture(nullptr);
        // scratch_ stays empty in tests that never write a file, and then there is nothing to
        // delete.
        if (!scratch_.empty()) ::unlink(scratch_.c_str());
    }

    std::string WriteScratch(const std::vector<uint8_t>& bytes) {
        // The process id keeps test processes running side by side from overwriting each other's
        // file. There is one path per process, so a second call replaces the first file.
        scratch_ = ::testing::TempDir() + "critter-ogg-" + std::to_string(::getpid()) + ".ogg";
        std::ofstream out(scratch_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // The stream closes as the function returns, so the bytes are written out before the
        // caller loads the path.
        return scratch_;
    }

    // Demands exactly one error line, so a second complaint about the same file fails too. The
    // text may stand anywhere in the line, which lets tests look for a path or for part of the
    // message.
    bool OneErrorNaming(const std::string& what) const {
        return errors_.size() == 1 && errors_.front().find(what) != std::string::npos;
    }

    std::vector<std::string> errors_;
    std::string scratch_;
};

// The same, reading the build's generated sounds as known-good Ogg Vorbis files.
class OggDecoderOnGeneratedSoundsTest : public OggDecoderTest {
  protected:
    void SetUp() override {
        // The skip returns at once, so the base SetUp and its log capture don't run and the test
        // body is passed over.
        if (!GeneratedAssets::Present()) GTEST_SKIP() << GeneratedAssets::Missing();
        OggDecoderTest::SetUp();
    }
    static std::string Path(const std::string& relative) { return GeneratedAssets::Path(relative); }
};

TEST_F(OggDecoderOnGeneratedSoundsTest, AGoodFileBecomesAClipNamedAfterItsFile) {
    const std::optional<AudioClip> clip = OggDecoder::Load(Path("sounds/SoundWin.ogg"));
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->name, "SoundWin");
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_NEAR(clip->lengthSeconds(), 1.3, 0.01);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(OggDecoderOnGeneratedSoundsTest, AStereoFileKeepsItsChannelsInterleaved) {
    const std::optional<AudioClip> clip = OggDecoder::Load(Path("sounds/SoundBG.ogg"));
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->samples.size() % 2, 0u);
    // The two sides of the music differ, so a channel mix-up or duplication shows.
    size_t differ = 0;
    for (size_t i = 0; i + 1 < clip->samples.size(); i += 2) {
        // Adds 1 for each left and right pair that differs.
        differ += clip->samples[i] != clip->samples[i + 1];
    }
    // There are half as many pairs as samples, so a quarter of the samples means half the pairs:
    // of 1000 samples, more than 250 of the 500 pairs must differ.
    EXPECT_GT(differ, clip->samples.size() / 4);
}

TEST_F(OggDecoderTest, AMissingFileGivesNothingAndAnErrorNamingIt) {
    const std::string path = ::testing::TempDir() + "no-such-dir/NoSuchSound.ogg";
    EXPECT_FALSE(OggDecoder::Load(path).has_value());
    EXPECT_TRUE(OneErrorNaming(path)) << ::testing::PrintToString(errors_);
}

TEST_F(OggDecoderTest, AFileThatIsNotOggGivesNothingAndAnErrorNamingIt) {
    const char wav[] = "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x44\xac\0\0";
    // The length comes from sizeof because the text holds zero bytes, where a C string would end
    // early; the -1 drops the literal's own terminator.
    const std::string path = WriteScratch(std::vector<uint8_t>(wav, wav + sizeof wav - 1));
    EXPECT_FALSE(OggDecoder::Load(path).has_value());
    EXPECT_TRUE(OneErrorNaming(path)) << ::testing::PrintToString(errors_);
    EXPECT_TRUE(OneErrorNaming("not an Ogg stream")) << ::testing::PrintToString(errors_);
}

TEST_F(OggDecoderTest, AnEmptyFileGivesNothingAndAnErrorNamingIt) {
    // Creates a real file of zero bytes, so opening succeeds and the failure has to come from the
    // lack of content.
    const std::string path = WriteScratch({});
    EXPECT_FALSE(OggDecoder::Load(path).has_value());
    EXPECT_TRUE(OneErrorNaming(path)) << ::testing::PrintToString(errors_);
}

TEST_F(OggDecoderOnGeneratedSoundsTest, AFileCutInsideItsHeadersGivesNothing) {
    std::vector<uint8_t> bytes = ReadBytes(Path("sounds/SoundBG.ogg"));
    // Without this, resize could lengthen a short file with zeros instead of cutting it.
    ASSERT_GT(bytes.size(), 200u);
    bytes.resize(200);
    EXPECT_FALSE(OggDecoder::Decode(bytes, "cut.ogg").has_value());
    EXPECT_TRUE(OneErrorNaming("cut.ogg")) << ::testing::PrintToString(errors_);
}

TEST_F(OggDecoderOnGeneratedSoundsTest,
       AFileCutShortKeepsTheAudioBeforeTheCutAndSaysItIsTruncated) {
    const std::vector<uint8_t> whole = ReadBytes(Path("sounds/SoundBG.ogg"));
    const std::optional<AudioClip> full = OggDecoder::Decode(whole, "whole.ogg");
    ASSERT_TRUE(full.has_value());
    const std::vector<uint8_t> half(whole.begin(), whole.begin() + whole.size() / 2);
    const std::optional<AudioClip> cut = OggDecoder::Decode(half, "half.ogg");
    ASSERT_TRUE(cut.has_value());
    // Half the bytes need not hold half the playing time, since Vorbis spends bits unevenly, hence
    // the wide band of 30 to 70 percent.
    EXPECT_GT(cut->lengthSeconds(), full->lengthSeconds() * 0.3);
    EXPECT_LT(cut->lengthSeconds(), full->lengthSeconds() * 0.7);
    // Only the first half of the surviving samples is compared, which leaves the stretch next to
    // the cut out of the match.
    const std::vector<int16_t> head(full->samples.begin(),
                                    full->samples.begin() + cut->samples.size() / 2);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), cut->samples.begin()));
    EXPECT_TRUE(OneErrorNaming("half.ogg")) << ::testing::PrintToString(errors_);
    EXPECT_NE(errors_.front().find("truncated"), std::string::npos) << errors_.front();
}

// Sets the sample position of the file's last Ogg page, with the page checksum made good
// again, so the stream states the length a damaged or hostile file could.
void StateLength(std::vector<uint8_t>& bytes, uint64_t samples) {
    // The size stands for "no page found", which the assertion after the search relies on.
    size_t last = bytes.size();
    // An Ogg page header has 27 fixed bytes, so a match closer to the end can't be a page. Later
    // matches overwrite earlier ones, leaving the last page.
    for (size_t p = 0; p + 27 <= bytes.size(); ++p) {
        if (bytes[p] == 'O' && bytes[p + 1] == 'g' && bytes[p + 2] == 'g' && bytes[p + 3] == 'S') {
            last = p;
        }
    }
    ASSERT_LT(last, bytes.size());
    // The position is 64 bits, low byte first, at offset 6 of the page. For 1 << 40, the byte at
    // offset 11 becomes 1 and the other seven 0.
    for (int i = 0; i < 8; ++i) bytes[last + 6 + i] = static_cast<uint8_t>(samples >> (8 * i));
    // Ogg computes the checksum with its own four bytes set to zero, so they must be cleared
    // before the sum and filled in after it.
    for (int i = 22; i < 26; ++i) bytes[last + i] = 0;
    uint32_t crc = 0;
    // The last page runs to the end of the file, so the sum does too. It is Ogg's CRC-32: start at
    // zero, high bit first, no final inversion.
    for (size_t p = last; p < bytes.size(); ++p) {
        crc ^= static_cast<uint32_t>(bytes[p]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc << 1) ^ ((crc >> 31) ? 0x04c11db7u : 0u);
    }
    for (int i = 0; i < 4; ++i) bytes[last + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

TEST_F(OggDecoderOnGeneratedSoundsTest, AStreamThatStatesAnHoursLengthOrMoreIsRefusedByName) {
    const std::vector<uint8_t> whole = ReadBytes(Path("sounds/SoundWin.ogg"));
    // The file's own length restated first: the checksum is made good, so only the length
    // decides the rest.
    std::vector<uint8_t> same = whole;
    const std::optional<AudioClip> good = OggDecoder::Decode(whole, "good.ogg");
    ASSERT_TRUE(good.has_value());
    // The page position counts samples per channel, while the clip's vector holds all channels,
    // hence the division.
    StateLength(same, good->samples.size() / static_cast<size_t>(good->channels));
    EXPECT_TRUE(OggDecoder::Decode(same, "same.ogg").has_value());
    EXPECT_TRUE(errors_.empty()) << ::testing::PrintToString(errors_);

    // At 44100 Hz the first value is about 3918 seconds, just over an hour. The second still fits
    // in 32 bits; the third has 32 zero low bits, so a length narrowed to 32 bits would read as 0.
    for (const uint64_t samples :
         {uint64_t{3600} * 48000, uint64_t{0xfffffff0u}, uint64_t{1} << 40}) {
        SCOPED_TRACE(samples);
        // OneErrorNaming expects a single line, so errors from the previous round must go first.
        errors_.clear();
        std::vector<uint8_t> bytes = whole;
        StateLength(bytes, samples);
        EXPECT_FALSE(OggDecoder::Decode(bytes, "long.ogg").has_value());
        EXPECT_TRUE(OneErrorNaming("long.ogg")) << ::testing::PrintToString(errors_);
        EXPECT_TRUE(OneErrorNaming("samples")) << ::testing::PrintToString(errors_);
    }
}

}  // namespace
}  // namespace engine
