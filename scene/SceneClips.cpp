// Loads the ten sounds of the scene, the music perhaps after the rest.
#include "scene/SceneClips.h"

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/audio/OggDecoder.h"

namespace game {
namespace {

// Fills one clip per TypeAudio value from its .ogg file, or from a tone if that fails. The names
// must stay in the enum's order, since PathOf and the clip array index by its value. List gives
// out pointers into that array, and PollMusic reaches the live instance through current_.
constexpr std::array<const char*, kTypeAudioCount> kNames = {
    "SoundTrue",  "SoundFalse", "SoundChoice", "SoundFind", "SoundRenew",
    "SoundClick", "SoundWin",   "SoundLose",   "SoundBG",   "SoundStar"};

// The error_code overload does not throw; a failed check counts as not present.
bool Present(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

constexpr std::size_t kMusic = static_cast<std::size_t>(TypeAudio::SoundBG);

}  // namespace

std::string SceneClips::PathOf(TypeAudio type) {
    return engine::Resources::root() + "/sounds/" + kNames[static_cast<std::size_t>(type)] + ".ogg";
}

SceneClips::SceneClips() {
    current_ = this;
    for (int i = 0; i < kTypeAudioCount; ++i) {
        const auto type = static_cast<TypeAudio>(i);
        if (type == TypeAudio::SoundBG && musicLater_ && !Present(PathOf(type))) {
            clips_[kMusic].name = kNames[kMusic];
            continue;
        }
        auto loaded = engine::OggDecoder::Load(PathOf(type));  // logs a failure by name
        // Built at the first failure and reused for later ones, so tones_ is set whenever the next
        // line needs it.
        if (!loaded && !tones_) tones_.emplace();
        clips_[static_cast<std::size_t>(i)] = loaded ? std::move(*loaded) : tones_->Get(type);
    }
}

SceneClips::~SceneClips() {
    // A newer instance may have taken over current_, and must keep it.
    if (current_ == this) current_ = nullptr;
}

void SceneClips::SetMusicLater(bool later) {
    musicLater_ = later;
}

bool SceneClips::PollMusic() {
    if (!current_ || !Present(PathOf(TypeAudio::SoundBG))) return false;
    engine::AudioClip& clip = current_->clips_[kMusic];
    // Samples mean the music is already in, so it is not decoded again.
    if (!clip.samples.empty()) return true;
    // Only the one clip: the sources hold it by address, and MainAudio starts it once it has
    // samples.
    if (auto loaded = engine::OggDecoder::Load(PathOf(TypeAudio::SoundBG)))
        clip = std::move(*loaded);
    return true;
}

std::vector<InputAudio> SceneClips::List() const {
    std::vector<InputAudio> list;
    for (int i = 0; i < kTypeAudioCount; ++i) {
        // The pointers are valid only while this component lives.
        list.push_back({static_cast<TypeAudio>(i), &clips_[static_cast<std::size_t>(i)]});
    }
    return list;
}

}  // namespace game
