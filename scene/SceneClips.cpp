// Loads the ten sounds of the scene.
#include "scene/SceneClips.h"

#include "engine/assets/Resources.h"
#include "engine/audio/OggDecoder.h"

namespace game {
namespace {

constexpr std::array<const char*, kTypeAudioCount> kNames = {
    "SoundTrue",  "SoundFalse", "SoundChoice", "SoundFind", "SoundRenew",
    "SoundClick", "SoundWin",   "SoundLose",   "SoundBG",   "SoundStar"};

}  // namespace

std::string SceneClips::PathOf(TypeAudio type) {
    return engine::Resources::root() + "/sounds/" + kNames[static_cast<std::size_t>(type)] + ".ogg";
}

SceneClips::SceneClips() {
    for (int i = 0; i < kTypeAudioCount; ++i) {
        const auto type = static_cast<TypeAudio>(i);
        auto loaded = engine::OggDecoder::Load(PathOf(type));  // logs a failure by name
        if (!loaded && !tones_) tones_.emplace();
        clips_[static_cast<std::size_t>(i)] = loaded ? std::move(*loaded) : tones_->Get(type);
    }
}

std::vector<InputAudio> SceneClips::List() const {
    std::vector<InputAudio> list;
    for (int i = 0; i < kTypeAudioCount; ++i) {
        list.push_back({static_cast<TypeAudio>(i), &clips_[static_cast<std::size_t>(i)]});
    }
    return list;
}

}  // namespace game
