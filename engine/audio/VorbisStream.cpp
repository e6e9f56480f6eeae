// Ogg Vorbis decoding with the reference libogg and libvorbis on the desktop. vorbisfile is
// left out: its open leaks on some damaged headers, and the game needs none of its seeking.
#include "engine/audio/VorbisStream.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// The file is in memory already; the sync layer copies it in a page's worth at a time.
constexpr std::size_t kFeedBytes = 4096;

}  // namespace

struct VorbisStream::Decoder {
    const std::vector<uint8_t>* bytes = nullptr;
    std::size_t fed = 0;
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    bool streamReady = false, dspReady = false, blockReady = false;
    bool ended = false;
    // Pages skipped for a bad checksum, lost packets and packets the codec refused.
    bool damaged = false;

    Decoder() {
        ogg_sync_init(&sync);
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Decoder() {
        if (blockReady) vorbis_block_clear(&block);
        if (dspReady) vorbis_dsp_clear(&dsp);
        if (streamReady) ogg_stream_clear(&stream);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        ogg_sync_clear(&sync);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // The next whole page of the file, of any stream; false at the end of the bytes.
    bool NextPage(ogg_page& page) {
        for (;;) {
            const int got = ogg_sync_pageout(&sync, &page);
            if (got == 1) return true;
            if (got < 0) {
                damaged = true;
                continue;
            }
            if (fed == bytes->size()) return false;
            const std::size_t n = std::min(kFeedBytes, bytes->size() - fed);
            char* into = ogg_sync_buffer(&sync, static_cast<long>(n));
            if (!into) return false;
            std::memcpy(into, bytes->data() + fed, n);
            ogg_sync_wrote(&sync, static_cast<long>(n));
            fed += n;
        }
    }

    // The next packet of our stream: 1, or 0 at its end. Pages of other streams are passed.
    int NextPacket(ogg_packet& packet) {
        for (;;) {
            const int got = ogg_stream_packetout(&stream, &packet);
            if (got == 1) return 1;
            if (got < 0) {
                damaged = true;
                continue;
            }
            if (ended) return 0;
            ogg_page page;
            if (!NextPage(page)) return 0;
            if (ogg_page_serialno(&page) != stream.serialno) continue;
            if (ogg_stream_pagein(&stream, &page) != 0) damaged = true;
            if (ogg_page_eos(&page)) ended = true;
        }
    }

    // The three header packets of the first stream; a reason when they are not Vorbis.
    const char* ReadHeaders() {
        ogg_page page;
        if (!NextPage(page) || !ogg_page_bos(&page)) return "not a valid Ogg stream";
        if (ogg_stream_init(&stream, ogg_page_serialno(&page)) != 0) return "out of memory";
        streamReady = true;
        if (ogg_stream_pagein(&stream, &page) != 0) return "not a valid Ogg stream";
        if (ogg_page_eos(&page)) ended = true;
        for (int header = 0; header < 3; ++header) {
            ogg_packet packet;
            if (NextPacket(packet) != 1) return "the file is truncated";
            if (vorbis_synthesis_headerin(&info, &comment, &packet) != 0) {
                return header == 0 ? "not an Ogg Vorbis stream" : "not a valid Vorbis stream";
            }
        }
        if (vorbis_synthesis_init(&dsp, &info) != 0) return "not a valid Vorbis stream";
        dspReady = true;
        if (vorbis_block_init(&dsp, &block) != 0) return "out of memory";
        blockReady = true;
        return nullptr;
    }

    // The position stated by the stream's last page with one, read over the whole file.
    std::size_t StatedFrames() const {
        ogg_sync_state all;
        ogg_sync_init(&all);
        ogg_int64_t last = 0;
        char* into = ogg_sync_buffer(&all, static_cast<long>(bytes->size()));
        if (into) {
            std::memcpy(into, bytes->data(), bytes->size());
            ogg_sync_wrote(&all, static_cast<long>(bytes->size()));
            ogg_page page;
            for (int got; (got = ogg_sync_pageout(&all, &page)) != 0;) {
                if (got == 1 && ogg_page_serialno(&page) == stream.serialno &&
                    ogg_page_granulepos(&page) >= 0) {
                    last = ogg_page_granulepos(&page);
                }
            }
        }
        ogg_sync_clear(&all);
        return static_cast<std::size_t>(last);
    }
};

VorbisStream::VorbisStream(std::unique_ptr<Decoder> decoder) : decoder_(std::move(decoder)) {}

VorbisStream::~VorbisStream() = default;

std::unique_ptr<VorbisStream> VorbisStream::Open(const std::vector<uint8_t>& bytes,
                                                 std::string& reason) {
    auto decoder = std::make_unique<Decoder>();
    decoder->bytes = &bytes;
    if (const char* problem = decoder->ReadHeaders()) {
        reason = problem;
        return nullptr;
    }
    const int channels = decoder->info.channels;
    const long rate = decoder->info.rate;
    const std::size_t stated = decoder->StatedFrames();
    std::unique_ptr<VorbisStream> stream(new VorbisStream(std::move(decoder)));
    stream->channels_ = channels;
    stream->sampleRate_ = rate > 0 && rate <= 0x7fffffff ? static_cast<int>(rate) : 0;
    stream->statedFrames_ = stated;
    return stream;
}

int VorbisStream::Read(int16_t* out, int maxFrames, std::string& reason) {
    Decoder& d = *decoder_;
    for (;;) {
        float** pcm = nullptr;
        const int ready = vorbis_synthesis_pcmout(&d.dsp, &pcm);
        if (ready > 0) {
            const int frames = std::min(ready, maxFrames);
            for (int f = 0; f < frames; ++f) {
                for (int c = 0; c < channels_; ++c) {
                    const long v = std::lrint(pcm[c][f] * 32768.f);
                    *out++ = static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
                }
            }
            vorbis_synthesis_read(&d.dsp, frames);
            return frames;
        }
        ogg_packet packet;
        if (d.NextPacket(packet) != 1) break;
        // A packet the codec refuses is skipped, as a lost page is: the rest still plays.
        if (vorbis_synthesis(&d.block, &packet) == 0) {
            vorbis_synthesis_blockin(&d.dsp, &d.block);
        } else {
            d.damaged = true;
        }
    }
    if (!d.damaged) return 0;
    reason = "some of its pages are damaged";
    return -1;
}

}  // namespace engine
