// The game's own texts: each one's catalogue key and its English, the words shown when the
// player's language has none. po/critter-link.pot lists the same pairs for translators (a
// test holds the two together). The title on Home is the game's name and is no message.
#pragma once

#include <string>
#include <string_view>

#include "engine/text/Catalogue.h"

namespace game {

struct Message {
    std::string_view key;
    std::string_view english;

    // In the run's language.
    std::string Text() const { return engine::Catalogue::Tr(key, english); }
};

namespace msg {

inline constexpr Message kPlay{"home.play", "PLAY"};
inline constexpr Message kContinue{"home.continue", "CONTINUE"};
inline constexpr Message kRate{"home.rate", "Rate"};
inline constexpr Message kMore{"home.more", "More"};
inline constexpr Message kExit{"home.exit", "Exit"};
inline constexpr Message kSelectTitle{"select.title", "Select Level"};
inline constexpr Message kSelectPage{"select.page", "{page} / {pages}"};
inline constexpr Message kBoardLevel{"game.level", "level {n}"};
inline constexpr Message kBannerLevel{"banner.level", "LEVEL"};
inline constexpr Message kCardLevel{"card.level", "L E V E L  {n}"};
inline constexpr Message kPaused{"pause.title", "Paused"};
inline constexpr Message kBreather{"pause.caption", "Take a breather!"};
inline constexpr Message kResume{"pause.resume", "RESUME"};
inline constexpr Message kHome{"pause.home", "Home"};
inline constexpr Message kRestart{"pause.restart", "Restart"};
inline constexpr Message kWellDone{"win.title", "Well Done!"};
inline constexpr Message kNext{"win.next", "NEXT"};
inline constexpr Message kTimesUp{"lose.title", "Time's Up!"};
inline constexpr Message kRetry{"lose.retry", "RETRY"};
inline constexpr Message kAdTag{"ads.tag", "Ad"};
inline constexpr Message kAdStrip{"ads.strip", "Advertisement placeholder"};
inline constexpr Message kAdCard{"ads.card", "Full-screen advertisement\nplaceholder"};
inline constexpr Message kAlreadyPlaying{"second.title", "Already playing"};
inline constexpr Message kAnotherGame{"second.running", "Another Critter Link game is running."};
inline constexpr Message kNotSaved{"second.note", "Progress here is not saved while it runs."};
inline constexpr Message kPlayAnyway{"second.play", "PLAY ANYWAY"};
inline constexpr Message kQuit{"second.quit", "QUIT"};

// Every one of them, for the checks that walk them all.
inline constexpr Message kAll[] = {
    kPlay,       kContinue,       kRate,        kMore,     kExit,       kSelectTitle, kSelectPage,
    kBoardLevel, kBannerLevel,    kCardLevel,   kPaused,   kBreather,   kResume,      kHome,
    kRestart,    kWellDone,       kNext,        kTimesUp,  kRetry,      kAdTag,       kAdStrip,
    kAdCard,     kAlreadyPlaying, kAnotherGame, kNotSaved, kPlayAnyway, kQuit,
};

}  // namespace msg
}  // namespace game
