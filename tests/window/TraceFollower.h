// Follows the game's --trace file while the game writes it, and parses its blocks: the
// buttons, level cells and tiles a tap reaches, in window pixels.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace window_test {

struct TraceTile {
    int r = 0;
    int c = 0;
    int kind = 0;
    bool selecting = false;
    std::optional<glm::ivec2> at;  // none while it moves or is out of reach
};

struct TraceCell {
    bool open = false;
    glm::ivec2 at{0};
};

struct TraceBlock {
    uint64_t frame = 0;
    double time = 0.0;  // the game's unscaled seconds since start
    std::string screen;
    bool input = false;
    int rows = 0;
    int cols = 0;
    std::map<std::string, glm::ivec2> buttons;  // "Panel/Name"
    std::map<int, TraceCell> cells;             // by level
    std::vector<TraceTile> tiles;
    bool line = false;
    int stars = 0;                      // shown on the win screen
    std::optional<glm::ivec2> adClose;  // an interstitial ad is up: where its close mark is
    // The keyboard's marks on show: the board cursor's cell, or what the ring is on
    // ("PANEL/NAME", or "cell N").
    std::optional<glm::ivec2> cursor;  // row, column
    std::string focus;

    const TraceTile* TileAt(int r, int c) const;
    bool AllTilesAtRest() const;
};

class TraceFollower {
  public:
    explicit TraceFollower(std::string path) : path_(std::move(path)) {}

    // Reads what the game has written since the last call; true when a new block came.
    bool Poll();
    // The last whole block; empty before the first.
    const TraceBlock& latest() const { return latest_; }
    uint64_t blocks() const { return blocks_; }
    // A problem with the file's contents (a line it could not read); empty when none.
    const std::string& error() const { return error_; }

  private:
    void Parse(const std::string& line);

    std::string path_;
    std::ifstream in_;
    std::string partial_;  // a line the game has not finished writing
    TraceBlock building_;
    TraceBlock latest_;
    uint64_t blocks_ = 0;
    std::string error_;
};

}  // namespace window_test
