// The game's stored progress and switches: one read and one write per key of the prefs store.
//
// The keys and their defaults are a persisted format that later builds must keep reading:
// "level", "maxlevel", "star<level>", "sound", "music" and "type" write their default on the
// first read; "typemove" and "time" read 0 when absent and write nothing. Values are stored
// as given; keeping the best rating and capping unlocks is the callers' business.
#pragma once

#include <string_view>

namespace game {

class Settings {
  public:
    Settings() = delete;

    static void SetLevel(int value);
    static int GetLevel();  // 1 when absent, written first
    static void SetMaxLevel(int value);
    static int GetMaxLevel();  // 1 when absent, written first
    // Value first, level second.
    static void SetStar(int value, int index);
    static int GetStar(int index);  // 1 when absent, written first
    static void SetSound(int value);
    static int GetSound();  // 1 (on) when absent, written first
    static void SetMusic(int value);
    static int GetMusic();  // 1 (on) when absent, written first
    static void SetType(int value);
    static int GetType();  // 0 (first picture set) when absent, written first
    static void SetTypeMove(int value);
    static int GetTypeMove();  // 0 when absent, nothing written
    static void SetTime(int value);
    static int GetTime();  // 0 when absent, nothing written

    static bool HasKey(std::string_view key);

    // A stored level as a level start and the selection take it: below 1, which only an
    // edited or damaged store holds, it plays as level 1. The store keeps what it holds.
    static int PlayableLevel(int stored) { return stored < 1 ? 1 : stored; }
};

}  // namespace game
