// One Ogg Vorbis stream decoded from memory to 16-bit PCM, by whichever decoder the build has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class VorbisStream {
  public:
    // Opens the stream held in `bytes`, which must outlive it. Null, with `reason` saying
    // why in a few words, when the bytes are not an Ogg Vorbis stream the decoder can read.
    static std::unique_ptr<VorbisStream> Open(const std::vector<uint8_t>& bytes,
                                              std::string& reason);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Samples per channel as the stream states it; a damaged file can state anything.
    std::size_t statedFrames() const { return statedFrames_; }

    // Decodes up to `maxFrames` interleaved frames of channels() samples into `out`: the
    // frames written, 0 at the end of the stream, -1 with `reason` set when the stream is
    // damaged past reading or changes its channels or rate midway.
    int Read(int16_t* out, int maxFrames, std::string& reason);

  private:
    struct Decoder;  // the decoder's own state, defined beside its implementation
    explicit VorbisStream(std::unique_ptr<Decoder> decoder);

    std::unique_ptr<Decoder> decoder_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::size_t statedFrames_ = 0;
};

}  // namespace engine
