// The headless backend's sound device.
#include "platform/headless/HeadlessBackend.h"

#include "engine/audio/AudioDevice.h"

namespace engine {

HeadlessBackend::HeadlessBackend() {
    AudioDevice::Install(&audio_);
}

HeadlessBackend::~HeadlessBackend() {
    AudioDevice::Install(nullptr);
}

}  // namespace engine
