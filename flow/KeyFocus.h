// Keyboard and gamepad play: in a level a cursor over the board's cells, elsewhere a focus
// ring over the screen's buttons and level cells, both drawn as a soft glowing outline that
// breathes gently. A press becomes a tap at the screen point a finger would use, so the
// game's tap rules decide what it does. The marks show from the first key and step aside
// when the pointer moves.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "board/BoardCursor.h"
#include "board/Vec2.h"
#include "engine/assets/Texture.h"
#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Input.h"
#include "engine/scene/Node.h"
#include "engine/services/App.h"
#include "engine/ui/WidgetLayout.h"

namespace game {

class KeyFocus : public engine::Component {
  public:
    ~KeyFocus() override;
    static KeyFocus* Main() { return main; }

    // Set by the scene: the ring's picture on this widget, its pictures for each shape
    // (square for level cells, round for round buttons, wide for pills, so no corner is
    // stretched; a bolder one for the board cursor), their tints, and the close mark of
    // the ad card, the card's one button.
    engine::Image* ring = nullptr;
    const engine::Texture* squareRing = nullptr;
    const engine::Texture* roundRing = nullptr;
    const engine::Texture* wideRing = nullptr;
    const engine::Texture* cursorRing = nullptr;
    glm::vec4 color{1.f};
    glm::vec4 cursorColor{1.f};
    engine::Node* adClose = nullptr;
    // The outline's share of its picture (the glow lies outside it), and the room left
    // between the outline and a widget it rings (canvas units); the cursor sits on its
    // tile's edges, as the tiles almost touch.
    float squareInset = 1.f;
    glm::vec2 wideInset{1.f};
    float gap = 0.f;
    float breathSeconds = 1.6f;  // s of one swell of the outline, unscaled
    float breathScale = 0.04f;   // how far it swells, a share of its size
    float breathFade = 0.25f;    // how far its glow dims at the low of a breath

    // The marks are on show.
    bool shown() const { return shown_; }
    // In a level, with the cursor on the board rather than the ring on the panel.
    bool onBoard() const { return mode_ == Mode::Board; }
    // The board cell under the cursor; none before a level.
    std::optional<Vec2> cursor() const { return cursor_; }
    // What the ring is on, when not on the board; null when nothing can take it.
    engine::Node* focused() const { return mode_ == Mode::Board ? nullptr : focused_; }
    // The buttons and cells the ring moves over on this screen, in Tab order (rows from
    // the top, each from the left), as of this frame.
    const std::vector<engine::Node*>& order() const { return order_; }
    // The arrow key that steps the cursor by `step` on this screen (the camera decides
    // which way rows and columns run); none outside a level.
    std::optional<engine::NavKey> ArrowFor(BoardCursor::Step step) const;
    // Where the marks ring, in screen pixels (origin top left), as last drawn.
    engine::Rect markRect() const { return markRect_; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    enum class Mode { Board, Panel, Screen };
    struct Target {
        engine::Node* node;
        glm::vec2 center;  // px
        float height;      // px
    };

    // A level in play, not paused and without an ad over it: the cursor's time.
    bool InLevel() const;
    void Collect(engine::Node* under);
    void Handle(engine::NavKey key);
    void StepRing(glm::vec2 direction);
    void CycleRing(int by);
    std::optional<BoardCursor::Step> StepFor(engine::NavKey arrow) const;
    void TapNode(engine::Node* node);
    bool HasFocus() const;
    engine::Node* DefaultFocus() const;
    std::optional<engine::Rect> CellRect(Vec2 cell) const;
    void Draw(bool covered);

    static inline KeyFocus* main = nullptr;

    Mode mode_ = Mode::Screen;
    bool shown_ = false;
    std::optional<Vec2> cursor_;
    engine::Node* focused_ = nullptr;
    std::vector<engine::Node*> order_;
    std::vector<Target> targets_;  // order_'s screen centres, same order
    engine::WidgetLayout layout_;
    glm::vec2 cellSize_{0.f};  // px: the last cell rect, for a cell whose tile has gone
    engine::Rect markRect_;
};

}  // namespace game
