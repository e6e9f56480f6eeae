// The generated sounds: all ten decode, effects are short, audible and end cleanly, loudness
// is matched, and the music is long, audible and loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggDecoder.h"
#include "tests/assets/GeneratedAssets.h"

namespace engine {
namespace {

// These are file stems: the fixture adds "sounds/" and ".ogg". The folder test compares them with
// what is on disk, so a sound added or removed there must change here too.
const std::vector<std::string> kEffects = {"SoundTrue", "SoundFalse", "SoundChoice",
                                           "SoundFind", "SoundRenew", "SoundClick",
                                           "SoundWin",  "SoundLose",  "SoundStar"};
const std::string kMusic = "SoundBG";

// Turns a linear level into decibels relative to full scale: 1.0 gives 0 dB and 0.5 about -6 dB.
// The floor of 1e-12 keeps digital silence finite, at -240 dB, instead of minus infinity.
double Db(double level) {
    return 20.0 * std::log10(std::max(level, 1e-12));
}

// One channel of a clip as floats in [-1, 1].
std::vector<double> Channel(const AudioClip& clip, int channel) {
    std::vector<double> out;
    out.reserve(clip.samples.size() / clip.channels);
    // Samples are interleaved, so one channel is every channels-th value from its own index: in
    // stereo, channel 1 reads 1, 3, 5 and so on.
    for (size_t i = channel; i < clip.samples.size(); i += clip.channels) {
        // Dividing by 32768 maps the lowest 16-bit value to exactly -1.0 and the highest, 32767,
        // to just under 1.0.
        out.push_back(clip.samples[i] / 32768.0);
    }
    return out;
}

double Peak(const std::vector<double>& x) {
    double p = 0;
    for (double v : x) p = std::max(p, std::abs(v));
    return p;
}

double Rms(const std::vector<double>& x, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += x[i] * x[i];
    return count ? std::sqrt(sum / count) : 0.0;
}

double Mean(const std::vector<double>& x) {
    double sum = 0;
    for (double v : x) sum += v;
    return x.empty() ? 0.0 : sum / x.size();
}

// Takes its values by copy because nth_element reorders them. The index is size * percent / 100,
// rounded down: nine values at 50 give index 4, the middle one. The list must not be empty and
// percent must stay below 100, or the iterator dereferenced is the end.
double Percentile(std::vector<double> values, size_t percent) {
    const auto at = values.begin() + values.size() * percent / 100;
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// RMS of the loudest window: what the ear takes as the loudness of a short sound.
double LoudestRms(const std::vector<double>& x, size_t window) {
    // A sound shorter than the window is measured whole; an empty one makes the window 0, which
    // the return turns into 0.0.
    window = std::min(window, x.size());
    double sum = 0, best = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sum += x[i] * x[i];
        // Keeps a running sum of squares, so the cost doesn't grow with the window. With a window
        // of 3, sample 0 leaves the sum when sample 3 enters.
        if (i >= window) sum -= x[i - window] * x[i - window];
        // Only full windows count: with a window of 3 the first candidate is at i = 2.
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return window ? std::sqrt(std::max(0.0, best) / window) : 0.0;
}

class GeneratedSoundsTest : public GeneratedAssets {
  protected:
    // Gives an empty optional when loading fails, so each test asserts has_value before it reads
    // the clip.
    static std::optional<AudioClip> Sound(const std::string& name) {
        return OggDecoder::Load(Path("sounds/" + name + ".ogg"));
    }
};

TEST_F(GeneratedSoundsTest, TheSoundsFolderHoldsExactlyTheTenSounds) {
    std::set<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(Path("sounds"))) {
        found.insert(e.path().filename().string());
    }
    std::set<std::string> expected;
    for (const std::string& name : kEffects) expected.insert(name + ".ogg");
    expected.insert(kMusic + ".ogg");
    // Comparing whole sets catches a stray file as well as a missing one, and the order in which
    // the directory is listed doesn't matter.
    EXPECT_EQ(found, expected);
}

TEST_F(GeneratedSoundsTest, EveryEffectIsShortAndClearlyAudible) {
    for (const std::string& name : kEffects) {
        SCOPED_TRACE(name);
        const std::optional<AudioClip> clip = Sound(name);
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_GE(clip->lengthSeconds(), 0.05);
        EXPECT_LE(clip->lengthSeconds(), 1.5);
        // Each channel is judged alone, so a silent side can't hide behind a loud one.
        for (int c = 0; c < clip->channels; ++c) {
            const std::vector<double> x = Channel(*clip, c);
            EXPECT_GT(Db(Peak(x)), -12.0);
            // As linear levels, the peak must lie above about 0.25 and at or below about 0.94 of
            // full scale.
            EXPECT_LE(Db(Peak(x)), -0.5) << "no headroom left under full scale";
            EXPECT_GT(Db(Rms(x, 0, x.size())), -36.0);
        }
    }
}

TEST_F(GeneratedSoundsTest, EveryEffectFadesToSilenceAndCarriesNoDcOffset) {
    for (const std::string& name : kEffects) {
        SCOPED_TRACE(name);
        const std::optional<AudioClip> clip = Sound(name);
        ASSERT_TRUE(clip.has_value());
        const size_t tail = clip->sampleRate / 200;  // the last 5 ms
        for (int c = 0; c < clip->channels; ++c) {
            const std::vector<double> x = Channel(*clip, c);
            // Must stop the test here: with fewer samples than the tail, x.size() - tail would
            // wrap around to a huge unsigned index.
            ASSERT_GT(x.size(), tail);
            // -40 dB is one hundredth of full scale; at 44100 Hz the tail is 220 samples.
            EXPECT_LT(Db(Rms(x, x.size() - tail, tail)), -40.0) << "the sound is cut off";
            EXPECT_LT(std::abs(Mean(x)), 0.002);
        }
    }
}

TEST_F(GeneratedSoundsTest, EffectsShareOneLoudnessWithinAFewDecibels) {
    // Levels of samples in [-1, 1] lie between -240 and 0 dB, so these starting values give way to
    // real measurements.
    double quietest = 0, loudest = -1000;
    std::string quiet, loud;
    for (const std::string& name : kEffects) {
        const std::optional<AudioClip> clip = Sound(name);
        ASSERT_TRUE(clip.has_value()) << name;
        // A twentieth of a second, 2205 samples at 44100 Hz. Comparing the loudest stretch keeps a
        // long fade from making a sound count as quiet, as a whole-file RMS would.
        const double level = Db(LoudestRms(Channel(*clip, 0), clip->sampleRate / 20));
        if (level < quietest) quietest = level, quiet = name;
        if (level > loudest) loudest = level, loud = name;
    }
    EXPECT_LT(loudest - quietest, 10.0) << quiet << " is much quieter than " << loud;
}

TEST_F(GeneratedSoundsTest, TheMusicIsALongAudibleTrack) {
    const std::optional<AudioClip> clip = Sound(kMusic);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_GE(clip->lengthSeconds(), 8.0);
    for (int c = 0; c < clip->channels; ++c) {
        const std::vector<double> x = Channel(*clip, c);
        EXPECT_GT(Db(Peak(x)), -12.0);
        EXPECT_GT(Db(Rms(x, 0, x.size())), -30.0);
        EXPECT_LT(std::abs(Mean(x)), 0.002);
    }
}

TEST_F(GeneratedSoundsTest, TheMusicLoopsWithoutAClickOrAGapAtTheSeam) {
    const std::optional<AudioClip> clip = Sound(kMusic);
    ASSERT_TRUE(clip.has_value());
    const size_t edge = clip->sampleRate / 50;  // 20 ms
    for (int c = 0; c < clip->channels; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        const std::vector<double> x = Channel(*clip, c);
        // Keeps the start and end windows apart and guarantees the samples and percentiles read
        // below exist.
        ASSERT_GT(x.size(), 4 * edge);
        // A click is a step (a sample-to-sample jump) or a kink (a sudden change of slope);
        // across the seam both must look like the inside of the track. The kink gets a
        // margin for the encoder's noise, which is a little stronger at the file's ends.
        std::vector<double> jumps, kinks;
        jumps.reserve(x.size());
        kinks.reserve(x.size());
        for (size_t i = 1; i < x.size(); ++i) jumps.push_back(std::abs(x[i] - x[i - 1]));
        for (size_t i = 1; i + 1 < x.size(); ++i) {
            // The second difference is zero on a straight slope: 1, 2, 3 gives 3 - 4 + 1 = 0,
            // while 0, 0, 1 gives 1.
            kinks.push_back(std::abs(x[i + 1] - 2 * x[i] + x[i - 1]));
        }
        // Percentiles rather than maxima set the limits, so a few sharp attacks in the music can't
        // excuse a click at the seam.
        const double typicalJump = Percentile(jumps, 95);
        const double typicalKink = Percentile(kinks, 99);
        const size_t n = x.size();
        // When the track loops, x[n - 1] and x[0] become neighbours, a pair the loops above never
        // see.
        const double seamJump = std::abs(x[0] - x[n - 1]);
        // Two second differences span the seam, one centred on the last sample and one on the
        // first; the worse one counts.
        const double seamKink = std::max(std::abs(x[0] - 2 * x[n - 1] + x[n - 2]),
                                         std::abs(x[1] - 2 * x[0] + x[n - 1]));
        EXPECT_LE(seamJump, typicalJump) << "the step from the last sample to the first clicks";
        EXPECT_LE(seamKink, 3 * typicalKink) << "the slope breaks at the seam";

        const double end = Rms(x, x.size() - edge, edge);
        const double start = Rms(x, 0, edge);
        EXPECT_GT(end, 0.01) << "the track ends in a gap";
        EXPECT_GT(start, 0.01) << "the track starts with a gap";
        // 6 dB is about a factor of two in level, either way.
        EXPECT_LT(std::abs(Db(end) - Db(start)), 6.0) << "the level jumps at the seam";
    }
}

// The music is heard under every tap: its RMS over the loop sits 6 to 9 dB under the
// median effect's loudest 100 ms, in the files themselves, before any volume the game sets.
// The figures of every sound go to the test log, where a mix change shows at once.
TEST_F(GeneratedSoundsTest, TheMusicLoopIsMasteredSixToNineDecibelsUnderTheEffects) {
    std::vector<double> effectLevels;
    for (const std::string& name : kEffects) {
        const std::optional<AudioClip> clip = Sound(name);
        ASSERT_TRUE(clip.has_value()) << name;
        const std::vector<double> x = Channel(*clip, 0);
        const double loudest = LoudestRms(x, clip->sampleRate / 10);
        effectLevels.push_back(loudest);
        std::printf("%-12s RMS %.3f (%.1f dBFS), loudest 100 ms %.3f (%.1f dBFS), peak %.1f dBFS\n",
                    name.c_str(), Rms(x, 0, x.size()), Db(Rms(x, 0, x.size())), loudest,
                    Db(loudest), Db(Peak(x)));
    }
    const std::optional<AudioClip> music = Sound(kMusic);
    ASSERT_TRUE(music.has_value());
    double musicRms = 0;
    for (int c = 0; c < music->channels; ++c) {
        const std::vector<double> x = Channel(*music, c);
        // Averages the channels' RMS values: 0.04 and 0.06 give 0.05.
        musicRms += Rms(x, 0, x.size()) / music->channels;
    }
    // The median of nine is the fifth quietest effect, so one unusually loud or soft sound doesn't
    // shift the target.
    const double effects = Percentile(effectLevels, 50);
    // A positive result means the music is quieter. Effects at 0.20 and music at 0.08 are about
    // -14.0 and -21.9 dB, so 8.0 dB under, which passes.
    const double under = Db(effects) - Db(musicRms);
    std::printf("%-12s RMS %.3f (%.1f dBFS), %.1f dB under the effects' median %.3f\n",
                kMusic.c_str(), musicRms, Db(musicRms), under, effects);
    EXPECT_GE(under, 6.0) << "the music drowns the taps";
    EXPECT_LE(under, 9.0) << "the music is lost under the effects";
}

}  // namespace
}  // namespace engine
