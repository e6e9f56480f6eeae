// The game's sound identifiers; the numbers are fixed because scene data refers to them.
#pragma once

namespace game {

enum class TypeAudio {
    SoundTrue = 0,    // a connected pair is removed
    SoundFalse = 1,   // a chosen pair cannot be connected
    SoundChoice = 2,  // a tile rises
    SoundFind = 3,    // a hint is carried out
    SoundRenew = 4,   // a reshuffle is carried out
    SoundClick = 5,   // button feedback
    SoundWin = 6,     // the win screen opens
    SoundLose = 7,    // the lose screen opens
    SoundBG = 8,      // the looping background music
    SoundStar = 9,    // one star on the win screen
};

// Number of identifiers: tables indexed by TypeAudio have this many slots.
inline constexpr int kTypeAudioCount = 10;

}  // namespace game
