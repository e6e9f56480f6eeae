// Ogg Vorbis files decoded whole, with the limits and error lines every decoder shares.
#include "engine/audio/OggDecoder.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "engine/assets/ReadAsset.h"
#include "engine/assets/Resources.h"
#include "engine/audio/VorbisStream.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

// Sounds are decoded whole into memory, ten times their file size and more: a file larger
// than this (a quarter of an hour of music) is not one of ours.
constexpr std::size_t kMaxSoundBytes = 16u << 20;
// Samples per channel, whatever the file says of itself: a quarter of an hour at 48 kHz,
// 170 MB decoded in stereo. A stream that states a longer length (its last page's position,
// which a damaged file can set to billions) or decodes past it is refused.
constexpr std::size_t kMaxSoundFrames = std::size_t{15} * 60 * 48000;

// An Ogg stream ends with a page flagged end-of-stream that ends exactly at the end of the
// file. A decoder stops quietly at the last whole page, so a file cut short would
// otherwise play shortened without a word.
bool EndsWithLastPage(const std::vector<uint8_t>& b) {
    constexpr size_t kHeader = 27;
    constexpr size_t kLargestPage = kHeader + 255 + 255 * 255;
    if (b.size() < kHeader) return false;
    const size_t lowest = b.size() > kLargestPage ? b.size() - kLargestPage : 0;
    for (size_t p = b.size() - kHeader + 1; p-- > lowest;) {
        if (b[p] != 'O' || b[p + 1] != 'g' || b[p + 2] != 'g' || b[p + 3] != 'S') continue;
        const size_t segments = b[p + 26];
        if (p + kHeader + segments > b.size()) continue;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += b[p + kHeader + i];
        if (p + kHeader + segments + body == b.size()) return (b[p + 5] & 0x04) != 0;
    }
    return false;
}

}  // namespace

std::optional<AudioClip> OggDecoder::Load(const std::string& path) {
    const FileBytes file = ReadAsset(path, kMaxSoundBytes);
    if (!file.ok()) {
        Log::Error("cannot read sound " + file.error);
        Resources::MarkBroken(path);
        return std::nullopt;
    }
    std::optional<AudioClip> clip = Decode(file.bytes, path);
    if (clip) clip->name = std::filesystem::path(path).stem().string();
    return clip;
}

std::optional<AudioClip> OggDecoder::Decode(const std::vector<uint8_t>& bytes,
                                            const std::string& name) {
    const auto refuse = [&name](const std::string& why) {
        Log::Error("cannot decode sound " + name + ": " + why);
        Resources::MarkBroken(name);
        return std::nullopt;
    };
    if (bytes.empty()) return refuse("the file is empty");
    // Said apart from a damaged stream: a file of another kind is a different mistake.
    constexpr uint8_t kCapture[] = {'O', 'g', 'g', 'S'};
    if (bytes.size() < std::size(kCapture) ||
        !std::equal(std::begin(kCapture), std::end(kCapture), bytes.begin())) {
        return refuse("not an Ogg stream");
    }
    std::string reason;
    const std::unique_ptr<VorbisStream> stream = VorbisStream::Open(bytes, reason);
    if (!stream) return refuse(reason);
    // The audio sources play mono and stereo only.
    if (stream->channels() < 1 || stream->channels() > 2 || stream->sampleRate() <= 0) {
        return refuse(std::to_string(stream->channels()) + " channels at " +
                      std::to_string(stream->sampleRate()) + " Hz (only mono and stereo play)");
    }
    const std::size_t stated = stream->statedFrames();
    if (stated > kMaxSoundFrames) {
        return refuse("its stream says it holds " + std::to_string(stated) +
                      " samples, more than " + std::to_string(kMaxSoundFrames));
    }
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = stream->sampleRate();
    clip.channels = stream->channels();
    const std::size_t channels = static_cast<std::size_t>(clip.channels);
    clip.samples.reserve(stated * channels);
    int16_t chunk[4096];
    const int chunkFrames = static_cast<int>(std::size(chunk) / channels);
    bool damaged = false;
    for (;;) {
        const int frames = stream->Read(chunk, chunkFrames, reason);
        if (frames < 0) damaged = true;
        if (frames <= 0) break;
        clip.samples.insert(clip.samples.end(), chunk, chunk + frames * clip.channels);
        // Tiny packets can each decode to thousands of samples, so the file's size alone
        // does not bound what it decodes to.
        if (clip.samples.size() > kMaxSoundFrames * channels) {
            return refuse("it decodes to more than " + std::to_string(kMaxSoundFrames) +
                          " samples");
        }
    }
    if (clip.samples.empty()) return refuse(damaged ? reason : "it holds no audio");
    // A damaged stream still plays up to the damage, which beats silence; say so once.
    if (damaged || !EndsWithLastPage(bytes)) {
        Log::Error("sound " + name + " is " + (damaged ? "damaged (" + reason + ")" : "truncated") +
                   ": only " + std::to_string(clip.lengthSeconds()) + " s could be decoded");
        Resources::MarkBroken(name);
    }
    return clip;
}

}  // namespace engine
