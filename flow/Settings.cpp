// Stored progress on the current prefs store; star keys are built on the stack.
#include "flow/Settings.h"

#include <charconv>
#include <cstring>

#include "engine/store/PrefsStore.h"

namespace game {
namespace {

constexpr std::string_view kLevel = "level";
constexpr std::string_view kMaxLevel = "maxlevel";
constexpr std::string_view kSound = "sound";
constexpr std::string_view kMusic = "music";
constexpr std::string_view kType = "type";
constexpr std::string_view kTypeMove = "typemove";
constexpr std::string_view kTime = "time";

// "star" + the level in decimal, without leading zeros; read on every level cell refresh,
// so it never touches the heap.
class StarKey {
  public:
    explicit StarKey(int index) {
        std::memcpy(text_, "star", 4);
        const auto res = std::to_chars(text_ + 4, text_ + sizeof text_, index);
        size_ = static_cast<std::size_t>(res.ptr - text_);
    }
    std::string_view view() const { return {text_, size_}; }

  private:
    char text_[4 + 11];  // "star" + "-2147483648"
    std::size_t size_ = 0;
};

engine::PrefsStore& Store() {
    return engine::PrefsStore::Current();
}

// Writes the default through the key's own setter, then reads the store back.
int ReadWithDefault(std::string_view key, void (*set)(int), int fallback) {
    if (!Store().HasKey(key)) set(fallback);
    return Store().GetInt(key, 0);
}

}  // namespace

void Settings::SetLevel(int value) {
    Store().SetInt(kLevel, value);
}
int Settings::GetLevel() {
    return ReadWithDefault(kLevel, SetLevel, 1);
}

void Settings::SetMaxLevel(int value) {
    Store().SetInt(kMaxLevel, value);
}
int Settings::GetMaxLevel() {
    return ReadWithDefault(kMaxLevel, SetMaxLevel, 1);
}

void Settings::SetStar(int value, int index) {
    Store().SetInt(StarKey(index).view(), value);
}
int Settings::GetStar(int index) {
    const StarKey key(index);
    if (!Store().HasKey(key.view())) SetStar(1, index);
    return Store().GetInt(key.view(), 0);
}

void Settings::SetSound(int value) {
    Store().SetInt(kSound, value);
}
int Settings::GetSound() {
    return ReadWithDefault(kSound, SetSound, 1);
}

void Settings::SetMusic(int value) {
    Store().SetInt(kMusic, value);
}
int Settings::GetMusic() {
    return ReadWithDefault(kMusic, SetMusic, 1);
}

void Settings::SetType(int value) {
    Store().SetInt(kType, value);
}
int Settings::GetType() {
    return ReadWithDefault(kType, SetType, 0);
}

void Settings::SetTypeMove(int value) {
    Store().SetInt(kTypeMove, value);
}
int Settings::GetTypeMove() {
    return Store().GetInt(kTypeMove, 0);
}

void Settings::SetTime(int value) {
    Store().SetInt(kTime, value);
}
int Settings::GetTime() {
    return Store().GetInt(kTime, 0);
}

bool Settings::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

}  // namespace game
