// Ogg Vorbis decoding with libvorbisfile, the reference decoder, on the desktop.
#include "engine/audio/VorbisStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// The file is already in memory (ReadFile applied its checks); vorbisfile reads it through
// these as if it were a stream, seeking included, so it can find the stream's length.
struct Memory {
    const std::vector<uint8_t>* bytes;
    std::size_t at = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    if (size == 0) return 0;
    const std::size_t left = m->bytes->size() - m->at;
    const std::size_t items = std::min(count, left / size);
    std::memcpy(out, m->bytes->data() + m->at, items * size);
    m->at += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(source);
    const auto size = static_cast<ogg_int64_t>(m->bytes->size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(m->at);
    if (whence == SEEK_END) base = size;
    if (offset < -base || offset > size - base) return -1;
    m->at = static_cast<std::size_t>(base + offset);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<Memory*>(source)->at);
}

std::string Reason(int error) {
    switch (error) {
        case OV_EREAD:
            return "the file is truncated";
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis stream";
        case OV_EVERSION:
            return "an unknown Vorbis version";
        case OV_EBADHEADER:
        case OV_EBADLINK:
            return "not a valid Vorbis stream";
        case OV_EFAULT:
            return "the decoder failed on it";
        default:
            return "decoder error " + std::to_string(error);
    }
}

}  // namespace

struct VorbisStream::Decoder {
    Memory memory;
    OggVorbis_File file{};
    bool open = false;
    ~Decoder() {
        if (open) ov_clear(&file);
    }
};

VorbisStream::VorbisStream(std::unique_ptr<Decoder> decoder) : decoder_(std::move(decoder)) {}

VorbisStream::~VorbisStream() = default;

std::unique_ptr<VorbisStream> VorbisStream::Open(const std::vector<uint8_t>& bytes,
                                                 std::string& reason) {
    auto decoder = std::make_unique<Decoder>();
    decoder->memory.bytes = &bytes;
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    if (const int error =
            ov_open_callbacks(&decoder->memory, &decoder->file, nullptr, 0, callbacks);
        error != 0) {
        // A failed open has already cleared what it made.
        reason = Reason(error);
        return nullptr;
    }
    decoder->open = true;
    const vorbis_info* info = ov_info(&decoder->file, -1);
    if (!info) {
        reason = "not a valid Vorbis stream";
        return nullptr;
    }
    std::unique_ptr<VorbisStream> stream(new VorbisStream(std::move(decoder)));
    stream->channels_ = info->channels;
    stream->sampleRate_ =
        info->rate > 0 && info->rate <= 0x7fffffff ? static_cast<int>(info->rate) : 0;
    const ogg_int64_t total = ov_pcm_total(&stream->decoder_->file, -1);
    stream->statedFrames_ = total > 0 ? static_cast<std::size_t>(total) : 0;
    return stream;
}

int VorbisStream::Read(int16_t* out, int maxFrames, std::string& reason) {
    const int frameBytes = channels_ * static_cast<int>(sizeof(int16_t));
    for (;;) {
        int link = 0;
        const long got = ov_read(&decoder_->file, reinterpret_cast<char*>(out),
                                 maxFrames * frameBytes, 0, 2, 1, &link);
        // A hole is a page lost to damage: vorbisfile goes on past it, and so do we.
        if (got == OV_HOLE) continue;
        if (got < 0) {
            reason = Reason(static_cast<int>(got));
            return -1;
        }
        if (got == 0) return 0;
        // A chained file can switch to another stream; the clip has one format throughout.
        const vorbis_info* info = ov_info(&decoder_->file, link);
        if (!info || info->channels != channels_ || info->rate != sampleRate_) {
            reason = "its chained streams change channels or rate";
            return -1;
        }
        return static_cast<int>(got / frameBytes);
    }
}

}  // namespace engine
