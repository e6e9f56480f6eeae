// The keyboard's cursor and focus ring: what each key does on each screen, and where the
// mark is drawn.
#include "flow/KeyFocus.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "board/TypeAction.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Picking.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdsSdk.h"
#include "engine/tasks/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "flow/FaderControl.h"
#include "flow/InGameScript.h"
#include "flow/ItemUnit.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/PauseScript.h"
#include "flow/SelectLevelClickButton.h"
#include "flow/Settings.h"
#include "widgets/OnClickCanvasButton.h"

namespace game {
namespace {

using engine::NavKey;

constexpr float kTwoPi = 6.2831853f;
// Rows of buttons: centres closer than this share of the smaller height are one row.
constexpr float kRowShare = 0.5f;
// A pill is ringed by the wide picture from this width per height on.
constexpr float kWideFrom = 1.6f;
// A ring step weighs the sideways distance this much more than the distance ahead, so the
// button straight ahead wins over a nearer one off to the side.
constexpr float kSidewaysWeight = 2.f;
// The button a screen's ring starts on: the one a person came to the screen for.
constexpr const char* kFirstChoices[] = {"ResumeButton", "TryAgainButton", "PlayButton",
                                         "ContinueButton"};

template <class T>
bool Enabled(const engine::Node& n) {
    const T* c = n.GetComponent<T>();
    return c && c->enabled();
}

// Buttons and level cells: the widgets whose taps do something.
bool Pressable(const engine::Node& n) {
    return Enabled<OnClickCanvasButton>(n) || Enabled<SelectLevelClickButton>(n) ||
           Enabled<ItemUnit>(n);
}

bool IsUnder(const engine::Node* n, const engine::Node* root) {
    for (; n; n = n->parent()) {
        if (n == root) return true;
    }
    return false;
}

std::optional<glm::vec2> Direction(NavKey key) {
    switch (key) {
        case NavKey::Up:
            return glm::vec2(0.f, -1.f);
        case NavKey::Down:
            return glm::vec2(0.f, 1.f);
        case NavKey::Left:
            return glm::vec2(-1.f, 0.f);
        case NavKey::Right:
            return glm::vec2(1.f, 0.f);
        default:
            return std::nullopt;
    }
}

bool Covered() {
    const MainCanvas* canvas = MainCanvas::Main();
    return canvas && canvas->faderScript && canvas->faderScript->image &&
           canvas->faderScript->image->enabled();
}

engine::Rect Bounds(std::span<const glm::vec2> points) {
    glm::vec2 lo = points[0], hi = points[0];
    for (const glm::vec2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

KeyFocus::~KeyFocus() {
    if (main == this) main = nullptr;
}

void KeyFocus::Awake() {
    main = this;
    order_.reserve(64);
    targets_.reserve(64);
}

bool KeyFocus::InLevel() const {
    const MainCanvas* canvas = MainCanvas::Main();
    const MainObjControl* board = MainObjControl::Instant();
    const bool paused = canvas->pauseScript && canvas->pauseScript->node()->activeInHierarchy();
    return MainState::state == MainState::State::Ingame && board && board->typeAction &&
           board->typeAction->listBoxlet && !paused && !engine::AdsSdk::interstitialOnScreen();
}

void KeyFocus::Collect(engine::Node* under) {
    order_.clear();
    targets_.clear();
    layout_.Build(node()->scene()->root());
    if (engine::AdsSdk::interstitialOnScreen()) {
        // The card takes every tap itself; its close mark is its one button.
        if (adClose && adClose->activeInHierarchy()) {
            if (const engine::WidgetLayout::Widget* w = layout_.Find(adClose)) {
                order_.push_back(adClose);
                targets_.push_back({adClose, w->ScreenCenter(), w->ScreenBounds().height});
            }
        }
        return;
    }
    std::vector<Target>& found = targets_;
    for (const engine::WidgetLayout::Widget& w : layout_.widgets()) {
        if (!Pressable(*w.node) || (under && !IsUnder(w.node, under))) continue;
        const glm::vec2 center = w.ScreenCenter();
        // Only what a finger could reach there now: not behind a card, not scrolled away.
        if (layout_.HitTest(center) != w.node) continue;
        found.push_back({w.node, center, w.ScreenBounds().height});
    }
    std::sort(found.begin(), found.end(),
              [](const Target& a, const Target& b) { return a.center.y < b.center.y; });
    // Reading order: rows from the top, each from the left.
    for (std::size_t row = 0; row < found.size();) {
        std::size_t end = row + 1;
        while (end < found.size() &&
               found[end].center.y - found[row].center.y <
                   kRowShare * std::min(found[row].height, found[end].height)) {
            ++end;
        }
        std::sort(found.begin() + static_cast<std::ptrdiff_t>(row),
                  found.begin() + static_cast<std::ptrdiff_t>(end),
                  [](const Target& a, const Target& b) { return a.center.x < b.center.x; });
        row = end;
    }
    for (const Target& t : found) order_.push_back(t.node);
}

bool KeyFocus::HasFocus() const {
    return focused_ && std::find(order_.begin(), order_.end(), focused_) != order_.end();
}

engine::Node* KeyFocus::DefaultFocus() const {
    if (order_.empty()) return nullptr;
    for (const char* name : kFirstChoices) {
        for (engine::Node* n : order_) {
            if (n->name() == name) return n;
        }
    }
    // On the selection screen: the level the player is up to.
    const int level = Settings::PlayableLevel(Settings::GetMaxLevel());
    for (engine::Node* n : order_) {
        if (const ItemUnit* cell = n->GetComponent<ItemUnit>(); cell && cell->index == level) {
            return n;
        }
    }
    return order_.front();
}

void KeyFocus::StepRing(glm::vec2 direction) {
    if (!HasFocus()) {
        focused_ = DefaultFocus();
        return;
    }
    glm::vec2 from{0.f};
    for (const Target& t : targets_) {
        if (t.node == focused_) from = t.center;
    }
    engine::Node* best = nullptr;
    float bestCost = 0.f;
    for (const Target& t : targets_) {
        const glm::vec2 d = t.center - from;
        const float ahead = glm::dot(d, direction);
        if (t.node == focused_ || ahead < 1.f) continue;
        const float cost =
            ahead + kSidewaysWeight * std::fabs(d.x * direction.y - d.y * direction.x);
        if (!best || cost < bestCost) {
            best = t.node;
            bestCost = cost;
        }
    }
    if (best) focused_ = best;
}

void KeyFocus::CycleRing(int by) {
    const auto n = static_cast<int>(order_.size());
    if (n == 0) return;
    const auto it = std::find(order_.begin(), order_.end(), focused_);
    if (mode_ == Mode::Panel) {
        // In a level the panel's buttons and the board take turns: past either end of the
        // panel the cursor is back on the board.
        const int at = it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
        const int next = at + by;
        if (at < 0 || next < 0 || next >= n) {
            mode_ = Mode::Board;
            return;
        }
        focused_ = order_[static_cast<std::size_t>(next)];
        return;
    }
    if (it == order_.end()) {
        focused_ = DefaultFocus();
        return;
    }
    const int at = static_cast<int>(it - order_.begin());
    focused_ = order_[static_cast<std::size_t>(((at + by) % n + n) % n)];
}

std::optional<BoardCursor::Step> KeyFocus::StepFor(NavKey arrow) const {
    const std::optional<glm::vec2> direction = Direction(arrow);
    const MainObjControl* board = MainObjControl::Instant();
    if (!direction || !board || !board->typeAction || !board->typeAction->listBoxlet) {
        return std::nullopt;
    }
    const TypeAction& rules = *board->typeAction;
    const engine::Camera* camera = engine::Picking::FirstCamera(node()->scene()->root());
    if (!camera || rules.POS.Rows() < 3 || rules.POS.Cols() < 3) return std::nullopt;
    // The ring has no tiles; the first inner cell always has one.
    const engine::Node* tile = (*rules.listBoxlet)(1, 1);
    const engine::Node* tiles = tile ? tile->parent() : nullptr;
    if (!tiles) return std::nullopt;
    // Which way a row and a column run on the screen: the camera decides, not the grid.
    const glm::mat4 world = tiles->WorldMatrix();
    const auto screen = [&](Vec2 cell) {
        return engine::Picking::WorldToScreen(
            *camera, glm::vec3(world * glm::vec4(rules.POS[cell], 1.f)), engine::App::screenSize());
    };
    const glm::vec2 origin = screen(Vec2(1, 1));
    std::optional<BoardCursor::Step> best;
    float bestAlong = 0.f;
    for (const BoardCursor::Step step : BoardCursor::kSteps) {
        const glm::vec2 d = screen(Vec2(1 + step.R, 1 + step.C)) - origin;
        const float length = glm::length(d);
        if (length <= 0.f) continue;
        const float along = glm::dot(d / length, *direction);
        if (along > bestAlong) {
            best = step;
            bestAlong = along;
        }
    }
    return best;
}

std::optional<NavKey> KeyFocus::ArrowFor(BoardCursor::Step step) const {
    for (const NavKey arrow : {NavKey::Up, NavKey::Down, NavKey::Left, NavKey::Right}) {
        if (StepFor(arrow) == step) return arrow;
    }
    return std::nullopt;
}

void KeyFocus::TapNode(engine::Node* target) {
    if (!target) return;
    if (const std::optional<glm::vec2> px =
            engine::PointerRouter::ScreenPointOf(*node()->scene(), *target)) {
        engine::Input::QueueTapAt(*px);
    }
}

void KeyFocus::Handle(NavKey key) {
    const std::optional<glm::vec2> direction = Direction(key);
    const bool moves = key != NavKey::Press && key != NavKey::Pause;
    // The first key only shows where the mark is, so the next one moves it knowingly.
    const bool reveal = !shown_ && moves;
    shown_ = true;
    if (mode_ != Mode::Board && !HasFocus()) focused_ = DefaultFocus();
    if (reveal) return;
    MainCanvas* canvas = MainCanvas::Main();
    engine::Node* pauseButton =
        canvas->inGameScript ? canvas->inGameScript->node()->FindActive("PauseButton") : nullptr;
    switch (mode_) {
        case Mode::Board: {
            const TypeAction& rules = *MainObjControl::Instant()->typeAction;
            if (direction) {
                if (const std::optional<BoardCursor::Step> step = StepFor(key); step && cursor_) {
                    cursor_ = BoardCursor::Move(rules.map, *cursor_, *step);
                }
            } else if (key == NavKey::Next || key == NavKey::Previous) {
                if (order_.empty()) break;
                mode_ = Mode::Panel;
                focused_ = key == NavKey::Next ? order_.front() : order_.back();
            } else if (key == NavKey::Press) {
                if (cursor_ && rules.map[*cursor_]) TapNode((*rules.listBoxlet)[*cursor_]);
            } else if (key == NavKey::Pause) {
                TapNode(pauseButton);
            }
            break;
        }
        case Mode::Panel:
            if (direction) {
                mode_ = Mode::Board;
            } else if (key == NavKey::Next || key == NavKey::Previous) {
                CycleRing(key == NavKey::Next ? 1 : -1);
            } else if (key == NavKey::Press) {
                TapNode(focused_);
            } else if (key == NavKey::Pause) {
                TapNode(pauseButton);
            }
            break;
        case Mode::Screen:
            if (direction) {
                StepRing(*direction);
            } else if (key == NavKey::Next || key == NavKey::Previous) {
                CycleRing(key == NavKey::Next ? 1 : -1);
            } else if (key == NavKey::Press && HasFocus()) {
                TapNode(focused_);
            }
            break;
    }
}

std::optional<engine::Rect> KeyFocus::CellRect(Vec2 cell) const {
    const TypeAction& rules = *MainObjControl::Instant()->typeAction;
    const engine::Camera* camera = engine::Picking::FirstCamera(node()->scene()->root());
    if (!camera) return std::nullopt;
    const glm::ivec2 screen = engine::App::screenSize();
    engine::Node* tile = (*rules.listBoxlet)[cell];
    const engine::BoxCollider* box = tile ? tile->GetComponent<engine::BoxCollider>() : nullptr;
    if (rules.map[cell] && box) {
        // The tile as it shows, wherever it is on its way: its box's corners on the screen.
        const glm::mat4 world = tile->WorldMatrix();
        glm::vec2 corners[8];
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 f((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                              (i & 4) ? 0.5f : -0.5f);
            corners[i] = engine::Picking::WorldToScreen(
                *camera, glm::vec3(world * glm::vec4(box->center + f * box->size, 1.f)), screen);
        }
        return Bounds(corners);
    }
    // A hole: where its tile stood, the size tiles have.
    if (cellSize_.x <= 0.f || !tile || !tile->parent()) return std::nullopt;
    const glm::vec2 c = engine::Picking::WorldToScreen(
        *camera, glm::vec3(tile->parent()->WorldMatrix() * glm::vec4(rules.POS[cell], 1.f)),
        screen);
    return engine::Rect{c.x - cellSize_.x * 0.5f, c.y - cellSize_.y * 0.5f, cellSize_.x,
                        cellSize_.y};
}

void KeyFocus::Draw(bool covered) {
    std::optional<engine::Rect> rect;
    if (shown_ && !covered) {
        if (mode_ == Mode::Board) {
            if (cursor_) rect = CellRect(*cursor_);
            if (rect && MainObjControl::Instant()->typeAction->map[*cursor_]) {
                cellSize_ = {rect->width, rect->height};
            }
        } else if (HasFocus()) {
            if (const engine::WidgetLayout::Widget* w = layout_.Find(focused_)) {
                rect = w->ScreenBounds();
            }
        }
    }
    ring->SetEnabled(rect.has_value());
    const engine::Canvas* canvas =
        node()->parent() ? node()->parent()->GetComponent<engine::Canvas>() : nullptr;
    engine::RectTransform* rt = node()->GetComponent<engine::RectTransform>();
    if (!rect || !canvas || !rt) return;
    markRect_ = *rect;
    const auto phase =
        static_cast<float>(std::sin(kTwoPi * engine::Time::realtimeSinceStartup() / breathSeconds));
    const bool wide = rect->width > kWideFrom * rect->height;
    const bool board = mode_ == Mode::Board;
    const bool round = !board && !Enabled<ItemUnit>(*focused_);
    ring->texture = board ? cursorRing : wide ? wideRing : round ? roundRing : squareRing;
    const glm::vec2 inset = wide ? wideInset : glm::vec2(squareInset);
    const float units = canvas->ScaleFactor();
    const glm::vec2 ringed =
        glm::vec2(rect->width, rect->height) / units + (board ? 0.f : 2.f * gap);
    rt->sizeDelta = ringed / inset * (1.f + breathScale * (0.5f + 0.5f * phase));
    engine::WidgetLayout::PlaceAt(*node(),
                                  {rect->x + rect->width * 0.5f, rect->y + rect->height * 0.5f});
    ring->color = board ? cursorColor : color;
    ring->color.w *= 1.f - breathFade * (0.5f - 0.5f * phase);
}

void KeyFocus::Update() {
    if (!MainCanvas::Main() || !ring) return;
    if (engine::Input::PointerMoved()) shown_ = false;
    // Untouched keys cost nothing: a pointer player never pays for the layout walk.
    if (!shown_ && engine::Input::NavKeys().empty()) {
        ring->SetEnabled(false);
        return;
    }
    // A level starts with the cursor on the board; a pause or a result leaves it there.
    if (!InLevel()) {
        mode_ = Mode::Screen;
    } else if (mode_ == Mode::Screen) {
        mode_ = Mode::Board;
    }
    if (mode_ == Mode::Screen) {
        Collect(nullptr);
    } else {
        Collect(MainCanvas::Main()->inGameScript ? MainCanvas::Main()->inGameScript->node()
                                                 : nullptr);
        const TypeAction& rules = *MainObjControl::Instant()->typeAction;
        if (!cursor_ || cursor_->R >= rules.map.Rows() || cursor_->C >= rules.map.Cols()) {
            cursor_ = BoardCursor::Start(rules.map);
        }
    }
    const bool covered = Covered();
    // A person waits for a fade to clear before going on.
    if (!covered) {
        for (const NavKey key : engine::Input::NavKeys()) Handle(key);
    }
    // A new screen: the ring goes to its first choice.
    if (mode_ != Mode::Board && shown_ && !HasFocus()) focused_ = DefaultFocus();
    Draw(covered);
}

}  // namespace game
