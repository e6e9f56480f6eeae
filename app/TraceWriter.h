// The --trace file of a window run: after each drawn frame that changed what can be tapped,
// one plain-text block of where a tap reaches every visible button, level cell and tile, so
// a program outside the game can play it with real pointer events.
//
// A block, coordinates in window pixels (origin top left), rounded:
//   frame F time T                    frame count and unscaled seconds since start
//   screen Home|Select|Ingame|GameOver|Waiting input 0|1 board ROWS COLS
//   button PANEL/NAME X Y             a button a tap at (X, Y) reaches
//   cell LEVEL open|locked X Y        a level cell of the selection a tap reaches
//   tile R C KIND free|selecting X Y  a live tile at rest on its cell, where a tap reaches it
//   tile R C KIND moving              a live tile in motion or out of reach
//   line                              the connecting line is drawn
//   stars N                           the win screen is up and shows N stars
//   adclose X Y                       an interstitial ad is up (it takes every tap); a tap
//                                     on its close mark here closes it
//   keys cursor R C                   the keyboard's marks are on show: the board cursor
//   keys focus PANEL/NAME|cell LEVEL  ... or the focus ring, on a button or a level cell
//   end
// Every live tile has a line, so the board's occupancy is whole; only the frame line may
// differ between two blocks written in a row.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/WidgetLayout.h"

namespace engine {
class Scene;
}

namespace game {

class TraceWriter {
  public:
    // Opens (truncates) the file; a failure is logged and the writer stays closed.
    explicit TraceWriter(const std::string& path);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    bool open() const { return file_ != nullptr; }
    // After a frame was drawn. The game's view starts at `viewOrigin` (framebuffer pixels)
    // in a letterboxed window; `windowPerPixel` turns framebuffer pixels into window pixels
    // (they differ on high-density screens). A failed write (a full disk) is logged once and
    // ends the trace: a reader must not follow a file with a block missing.
    void AfterFrame(engine::Scene& scene, glm::vec2 windowPerPixel, glm::vec2 viewOrigin);
    // Closes the file; false when any write or the close failed (logged). Idempotent.
    bool Close();

  private:
    struct TileRest {
        glm::vec3 position{0.f};
        glm::vec3 scale{0.f};
    };

    void Describe(engine::Scene& scene, glm::vec2 windowPerPixel);
    void AddAdClose();
    void AddButtons();
    void AddCells();
    void AddTiles(engine::Scene& scene);
    void AddStars();
    void AddKeys();
    void Point(glm::vec2 px);

    // Logs the failed write (errno) and closes the file.
    void Fail(const char* what);

    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    engine::WidgetLayout layout_;
    glm::vec2 windowPerPixel_{1.f};
    glm::vec2 viewOrigin_{0.f};  // framebuffer pixels
    std::string block_;          // this frame's block without its frame line
    std::string written_;
    // Each tile's local position and scale in the previous frame: a tile whose transform
    // did not change between two frames is at rest (entry tweens move nodes directly).
    std::vector<TileRest> lastRest_;
};

}  // namespace game
