// Incremental reading of the trace: whole lines only, a block taken when its "end" arrives.
#include "tests/window/TraceFollower.h"

#include <sstream>

namespace window_test {

// The pointer goes into this block's own tiles, so it holds only until the block is assigned over
// or its tiles change; null means the cell has no tile.
const TraceTile* TraceBlock::TileAt(int r, int c) const {
    for (const TraceTile& t : tiles) {
        if (t.r == r && t.c == c) return &t;
    }
    return nullptr;
}

// One tile without a place is enough for false. A block with no tiles gives true, so a caller
// waiting for a board must also check that there are tiles.
bool TraceBlock::AllTilesAtRest() const {
    for (const TraceTile& t : tiles) {
        if (!t.at) return false;
    }
    return true;
}

// A file that cannot be opened yet is not an error: the next call tries again. When several blocks
// arrive in one call, each is counted but only the last stays in latest_.
bool TraceFollower::Poll() {
    if (!in_.is_open()) {
        in_.open(path_);
        if (!in_.is_open()) return false;
    }
    const uint64_t before = blocks_;
    char chunk[4096];
    for (;;) {
        in_.read(chunk, sizeof chunk);
        const std::streamsize got = in_.gcount();
        if (got <= 0) break;
        for (std::streamsize i = 0; i < got; ++i) {
            if (chunk[i] != '\n') {
                // Kept between calls, so a line cut by the end of the data is joined up later:
                // "til" now and "e 2 3 5 moving" next time parse as one line.
                partial_ += chunk[i];
                continue;
            }
            Parse(partial_);
            partial_.clear();
        }
    }
    // At the end of what is written so far: clear the end-of-file state to read more later.
    in_.clear();
    return blocks_ != before;
}

void TraceFollower::Parse(const std::string& line) {
    std::istringstream s(line);
    std::string word;
    s >> word;
    bool ok = true;
    if (word == "frame") {
        // Starting from a fresh block keeps the buttons, cells and tiles of the previous frame out
        // of this one.
        building_ = TraceBlock{};
        std::string timeWord;
        ok = static_cast<bool>(s >> building_.frame >> timeWord >> building_.time);
    } else if (word == "screen") {
        std::string inputWord, boardWord;
        int input = 0;
        // The words before the input flag and the board size are labels, read only to step over
        // them.
        ok = static_cast<bool>(s >> building_.screen >> inputWord >> input >> boardWord >>
                               building_.rows >> building_.cols);
        building_.input = input != 0;
    } else if (word == "button") {
        std::string name;
        glm::ivec2 at;
        ok = static_cast<bool>(s >> name >> at.x >> at.y);
        building_.buttons[name] = at;
    } else if (word == "cell") {
        int level = 0;
        std::string open;
        TraceCell cell;
        ok = static_cast<bool>(s >> level >> open >> cell.at.x >> cell.at.y);
        cell.open = open == "open";
        building_.cells[level] = cell;
    } else if (word == "tile") {
        TraceTile t;
        std::string state;
        ok = static_cast<bool>(s >> t.r >> t.c >> t.kind >> state);
        // "tile 2 3 5 moving" ends here and leaves the place empty; any other state must be
        // followed by x and y, as in "tile 2 3 5 selecting 120 88".
        if (ok && state != "moving") {
            glm::ivec2 at;
            ok = static_cast<bool>(s >> at.x >> at.y);
            t.at = at;
            t.selecting = state == "selecting";
        }
        building_.tiles.push_back(t);
    } else if (word == "adclose") {
        glm::ivec2 at;
        ok = static_cast<bool>(s >> at.x >> at.y);
        building_.adClose = at;
    } else if (word == "keys") {
        std::string what;
        ok = static_cast<bool>(s >> what);
        if (ok && what == "cursor") {
            glm::ivec2 rc;
            ok = static_cast<bool>(s >> rc.x >> rc.y);
            building_.cursor = rc;
        } else if (ok && what == "focus") {
            // Takes the rest of the line, since a focus such as "cell 1" has a space in it.
            std::getline(s >> std::ws, building_.focus);
            ok = !building_.focus.empty();
        } else {
            ok = false;
        }
    } else if (word == "stars") {
        ok = static_cast<bool>(s >> building_.stars);
    } else if (word == "line") {
        building_.line = true;
    } else if (word == "end") {
        // Readers see a block only from here on, so latest_ never shows a half-read frame.
        latest_ = building_;
        ++blocks_;
    } else {
        ok = false;
    }
    // Only the first bad line is kept, and it is never cleared; an empty line counts as one too.
    if (!ok && error_.empty()) error_ = "unreadable trace line: '" + line + "'";
}

}  // namespace window_test
