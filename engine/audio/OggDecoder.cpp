// Ogg Vorbis decoding through stb_vorbis; the one place its implementation is compiled.
#include "engine/audio/OggDecoder.h"

#include <filesystem>

#include "engine/assets/ReadAsset.h"
#include "engine/assets/Resources.h"
#include "engine/services/Log.h"

// The decoder is third-party C; its warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop
// stb_vorbis leaves one-letter macros behind that would rename our identifiers.
#undef L
#undef C
#undef R

namespace engine {
namespace {

// Sounds are decoded whole into memory, ten times their file size and more: a file larger
// than this (a quarter of an hour of music) is not one of ours.
constexpr std::size_t kMaxSoundBytes = 16u << 20;
// Samples per channel, whatever the file says of itself: a quarter of an hour at 48 kHz,
// 170 MB decoded in stereo. A stream that states a longer length (its last page's position,
// which a damaged file can set to billions) or decodes past it is refused.
constexpr std::size_t kMaxSoundFrames = std::size_t{15} * 60 * 48000;

// stb_vorbis reports failures as numbers; these are the ones a bad file can cause.
std::string Reason(int error) {
    switch (error) {
        case VORBIS_outofmem:
            return "out of memory";
        case VORBIS_unexpected_eof:
        case VORBIS_cant_find_last_page:
            return "the file is truncated";
        case VORBIS_missing_capture_pattern:
            return "not an Ogg stream";
        case VORBIS_invalid_first_page:
        case VORBIS_invalid_setup:
        case VORBIS_invalid_stream:
        case VORBIS_invalid_stream_structure_version:
            return "not a valid Vorbis stream";
        case VORBIS_ogg_skeleton_not_supported:
            return "Ogg skeleton streams are not supported";
        default:
            return "decoder error " + std::to_string(error);
    }
}

// An Ogg stream ends with a page flagged end-of-stream that ends exactly at the end of the
// file. stb_vorbis stops quietly at the last whole page, so a file cut short would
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
    if (bytes.empty()) {
        Log::Error("cannot decode sound " + name + ": the file is empty");
        Resources::MarkBroken(name);
        return std::nullopt;
    }
    int error = 0;
    stb_vorbis* v =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!v) {
        Log::Error("cannot decode sound " + name + ": " + Reason(error));
        Resources::MarkBroken(name);
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    // The audio sources play mono and stereo only.
    if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0) {
        Log::Error("cannot decode sound " + name + ": " + std::to_string(info.channels) +
                   " channels (only mono and stereo play)");
        Resources::MarkBroken(name);
        stb_vorbis_close(v);
        return std::nullopt;
    }
    const std::size_t stated = stb_vorbis_stream_length_in_samples(v);
    if (stated > kMaxSoundFrames) {
        Log::Error("cannot decode sound " + name + ": its stream says it holds " +
                   std::to_string(stated) + " samples, more than " +
                   std::to_string(kMaxSoundFrames));
        Resources::MarkBroken(name);
        stb_vorbis_close(v);
        return std::nullopt;
    }
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = static_cast<int>(info.sample_rate);
    clip.channels = info.channels;
    const std::size_t channels = static_cast<std::size_t>(info.channels);
    clip.samples.reserve(stated * channels);
    short chunk[4096];
    for (;;) {
        const int frames = stb_vorbis_get_samples_short_interleaved(
            v, info.channels, chunk, static_cast<int>(std::size(chunk)));
        if (frames <= 0) break;
        clip.samples.insert(clip.samples.end(), chunk, chunk + frames * info.channels);
        // Tiny packets can each decode to thousands of samples, so the file's size alone
        // does not bound what it decodes to.
        if (clip.samples.size() > kMaxSoundFrames * channels) {
            Log::Error("cannot decode sound " + name + ": it decodes to more than " +
                       std::to_string(kMaxSoundFrames) + " samples");
            Resources::MarkBroken(name);
            stb_vorbis_close(v);
            return std::nullopt;
        }
    }
    stb_vorbis_close(v);
    if (clip.samples.empty()) {
        Log::Error("cannot decode sound " + name + ": it holds no audio");
        Resources::MarkBroken(name);
        return std::nullopt;
    }
    // A damaged stream still plays up to the damage, which beats silence; say so once.
    if (!EndsWithLastPage(bytes)) {
        Log::Error("sound " + name + " is truncated: only " + std::to_string(clip.lengthSeconds()) +
                   " s could be decoded");
        Resources::MarkBroken(name);
    }
    return clip;
}

}  // namespace engine
