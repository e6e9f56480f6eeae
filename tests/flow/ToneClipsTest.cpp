// The placeholder sounds: format, lengths by role, quiet ends (no clicks) and a seamless loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "flow/ToneClips.h"

namespace {

using game::ToneClips;
using game::TypeAudio;

int Peak(const engine::AudioClip& c, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int{c.samples[i]}));
    return peak;
}

struct ToneClipsTest : ::testing::Test {
    static const ToneClips& Clips() {
        static const ToneClips clips;  // built once: the music alone is 4 s of samples
        return clips;
    }
};

TEST_F(ToneClipsTest, EveryClipIsMonoAt44100HzAndAsLongAsItsRole) {
    for (int i = 0; i < game::kTypeAudioCount; ++i) {
        const auto type = static_cast<TypeAudio>(i);
        const engine::AudioClip& c = Clips().Get(type);
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.name.empty());
        EXPECT_EQ(c.sampleRate, 44100);
        EXPECT_EQ(c.channels, 1);
        const double s = c.lengthSeconds();
        if (type == TypeAudio::SoundBG) {
            EXPECT_GE(s, 2.0);
            EXPECT_LE(s, 8.0);
        } else if (type == TypeAudio::SoundWin) {
            EXPECT_NEAR(s, 1.0, 0.2);
        } else {
            EXPECT_GE(s, 0.1 - 1e-9);
            EXPECT_LE(s, 0.6 + 1e-9);
        }
    }
}

TEST_F(ToneClipsTest, EveryClipFadesInAndOutAndIsLoudWithoutClipping) {
    constexpr std::size_t kMs = 44;  // samples in one millisecond
    for (int i = 0; i < game::kTypeAudioCount; ++i) {
        const engine::AudioClip& c = Clips().Get(static_cast<TypeAudio>(i));
        SCOPED_TRACE(c.name);
        const std::size_t n = c.samples.size();
        ASSERT_GT(n, 4 * kMs);
        const int peak = Peak(c, 0, n);
        EXPECT_GT(peak, 32767 * 3 / 10);
        EXPECT_LT(peak, 32767);
        // Starts and ends at rest, and the first and last millisecond stay quiet: a
        // start, stop or restart of the sound makes no click.
        EXPECT_LE(std::abs(int{c.samples.front()}), 1);
        EXPECT_LE(std::abs(int{c.samples.back()}), 1);
        EXPECT_LT(Peak(c, 0, kMs), peak / 10);
        EXPECT_LT(Peak(c, n - kMs, n), peak / 10);
    }
}

TEST_F(ToneClipsTest, TheMusicSoundsRightUpToTheSeamOfItsLoop) {
    // The loop joins end to start without a gap: the quiet stretch around the seam
    // is only the release and attack of single notes, a few hundredths of a second.
    const engine::AudioClip& m = Clips().Get(TypeAudio::SoundBG);
    const std::size_t n = m.samples.size();
    const int peak = Peak(m, 0, n);
    const std::size_t window = 44100 / 20;  // 50 ms
    EXPECT_GT(Peak(m, 0, window), peak / 4);
    EXPECT_GT(Peak(m, n - window, n), peak / 20);
    EXPECT_LE(std::abs(m.samples.back() - m.samples.front()), 2);
}

TEST_F(ToneClipsTest, ListsEachSoundOnceInOrderWithTenDistinctClips) {
    const auto list = Clips().List();
    ASSERT_EQ(list.size(), static_cast<std::size_t>(game::kTypeAudioCount));
    std::set<std::string> names;
    for (int i = 0; i < game::kTypeAudioCount; ++i) {
        EXPECT_EQ(list[i].type, static_cast<TypeAudio>(i));
        EXPECT_EQ(list[i].audioClip, &Clips().Get(static_cast<TypeAudio>(i)));
        names.insert(list[i].audioClip->name);
        for (int j = 0; j < i; ++j) {
            EXPECT_NE(list[i].audioClip->samples, list[j].audioClip->samples) << i << " vs " << j;
        }
    }
    EXPECT_EQ(names.size(), list.size());
}

}  // namespace
