// The command line of critter-link: the options and their parser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class CommandLine {
  public:
    // Window sides --size accepts, in window pixels; a window resized later keeps within
    // the largest too. It holds an 8K screen's long side (7680); under Xvfb a window of
    // 8192 x 8192 already grew the game to about 1.2 GB, and one of 16384 x 16384 brought
    // the X server down.
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 8192;

    struct Options {
        bool help = false;
        bool version = false;
        bool headless = false;
        std::optional<int> frames{};  // stop after this many frames
        int width = 540;              // window pixels (the headless screen, too)
        int height = 960;
        // --size was given: the window opens at it in pixels, and its size and place are
        // neither restored nor kept.
        bool sizeGiven = false;
        bool fullscreen = false;
        std::optional<uint64_t> seed{};
        std::string prefsPath{};          // empty: the store's default place
        std::string assetDir{};           // empty: the build's generated assets
        std::string screenshotPath{};     // empty: none
        bool autoplay = false;            // the built-in player plays
        std::optional<int> levels{};      // stop after this many levels played
        std::optional<int> startLevel{};  // start this level directly
        std::string tracePath{};          // empty: no tap-map trace (window runs)
        std::string language{};           // a shipped language's code; empty: the player's

        bool operator==(const Options&) const = default;
    };

    struct Parsed {
        Options options;
        std::string error;  // empty when the command line was understood
        bool ok() const { return error.empty(); }
    };

    // Options come as "--name value" or "--name=value"; a later repeat wins. A separate
    // value may not begin with "--" (it reads as a forgotten value before the next option);
    // joined with "=" it may. Stops at the first thing it does not understand and says what
    // it was.
    static Parsed Parse(int argc, const char* const* argv);
    static std::string Usage();
    static std::string VersionLine();
};

}  // namespace game
