// Ogg Vorbis decoding with stb_vorbis, in the browser build only: the one place its
// implementation is compiled. It is not written for untrusted files; the page feeds it only
// sounds from its own data packages, each checked against its digest first.
#include "engine/audio/VorbisStream.h"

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

}  // namespace

struct VorbisStream::Decoder {
    stb_vorbis* v = nullptr;
    ~Decoder() {
        if (v) stb_vorbis_close(v);
    }
};

VorbisStream::VorbisStream(std::unique_ptr<Decoder> decoder) : decoder_(std::move(decoder)) {}

VorbisStream::~VorbisStream() = default;

std::unique_ptr<VorbisStream> VorbisStream::Open(const std::vector<uint8_t>& bytes,
                                                 std::string& reason) {
    int error = 0;
    auto decoder = std::make_unique<Decoder>();
    decoder->v =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!decoder->v) {
        reason = Reason(error);
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder->v);
    std::unique_ptr<VorbisStream> stream(new VorbisStream(std::move(decoder)));
    stream->channels_ = info.channels;
    stream->sampleRate_ = static_cast<int>(info.sample_rate);
    stream->statedFrames_ = stb_vorbis_stream_length_in_samples(stream->decoder_->v);
    return stream;
}

int VorbisStream::Read(int16_t* out, int maxFrames, std::string&) {
    // stb_vorbis stops quietly at damage; the caller's end-of-stream check says so.
    const int frames = stb_vorbis_get_samples_short_interleaved(decoder_->v, channels_, out,
                                                                maxFrames * channels_);
    return frames > 0 ? frames : 0;
}

}  // namespace engine
