// Builds the tap map of a drawn frame and writes it when it differs from the last one.
#include "app/TraceWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "board/TypeAction.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Picking.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/App.h"
#include "engine/services/Log.h"
#include "engine/tasks/Time.h"
#include "flow/ItemUnit.h"
#include "flow/KeyFocus.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/SelectLevelScript.h"
#include "flow/StarControl.h"
#include "flow/WinScript.h"
#include "presentation/Boxlet.h"
#include "presentation/LineControl.h"

namespace game {
namespace {

// These words are part of the trace format, so a reader depends on their spelling. The switch has
// no default: a value outside the enum ends at Unknown.
const char* ScreenName(MainState::State s) {
    switch (s) {
        case MainState::State::Home:
            return "Home";
        case MainState::State::Ingame:
            return "Ingame";
        case MainState::State::GameOver:
            return "GameOver";
        case MainState::State::Select:
            return "Select";
        case MainState::State::Waiting:
            return "Waiting";
    }
    return "Unknown";
}

// The length is tested first: with a shorter name the subtraction would wrap round and substr
// would throw. A name equal to the tail matches too.
bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The canvas's child that holds `n`: the screen it belongs to.
const engine::Node* ScreenOf(const engine::Node* n, const engine::Node* canvasRoot) {
    while (n && n->parent() && n->parent() != canvasRoot) n = n->parent();
    // For canvas / Panel / Row / Button this is Panel. A null node stays null, and a node that is
    // not under canvasRoot yields its topmost ancestor.
    return n;
}

bool Inside(const engine::Rect& r, glm::vec2 px) {
    return px.x >= r.x && px.x <= r.x + r.width && px.y >= r.y && px.y <= r.y + r.height;
}

// The ads take a tap before the game sees it: all of them while an interstitial is up,
// and those on a visible banner.
bool AdsTake(glm::vec2 px) {
    if (engine::AdsSdk::interstitialOnScreen() != 0) return true;
    const engine::AdsSdk::Placeholder banner = engine::AdsSdk::BannerPlaceholder();
    return banner.visible && Inside(banner.rect, px);
}

}  // namespace

TraceWriter::TraceWriter(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        engine::Log::Error("trace: cannot write " + path + ": " + std::strerror(errno));
    }
    // Blocks up to this size are then built and copied without the strings having to grow.
    block_.reserve(8192);
    written_.reserve(8192);
}

TraceWriter::~TraceWriter() {
    Close();
}

// Needs an open file. The message is built before fclose, which can change errno. With file_ null
// later frames return at once, and failed_ makes Close report false.
void TraceWriter::Fail(const char* what) {
    engine::Log::Error(std::string("trace: cannot ") + what + " " + path_ + ": " +
                       std::strerror(errno));
    failed_ = true;
    std::fclose(file_);
    file_ = nullptr;
}

bool TraceWriter::Close() {
    if (!file_) return !failed_;
    // The last bytes can meet a full disk only here.
    const bool closed = std::fclose(file_) == 0;
    // fclose gives up the stream even when it fails, so the pointer is cleared before the result
    // is looked at; a second call then returns the same answer.
    file_ = nullptr;
    if (!closed) {
        engine::Log::Error("trace: cannot close " + path_ + ": " + std::strerror(errno));
        failed_ = true;
    }
    return !failed_;
}

void TraceWriter::AfterFrame(engine::Scene& scene, glm::vec2 windowPerPixel, glm::vec2 viewOrigin) {
    if (!file_) return;
    viewOrigin_ = viewOrigin;
    Describe(scene, windowPerPixel);
    // The frame count and time are not part of block_, or every frame would differ. The first
    // block is written in any case, as it has at least its screen line while written_ is still
    // empty.
    if (block_ == written_) return;
    if (std::fprintf(file_, "frame %llu time %.3f\n%send\n",
                     static_cast<unsigned long long>(engine::Time::frameCount()),
                     engine::Time::realtimeSinceStartup(), block_.c_str()) < 0) {
        Fail("write");
        return;
    }
    // A reader follows the file while the game runs: every block reaches it whole and at once.
    if (std::fflush(file_) != 0) {
        Fail("write");
        return;
    }
    written_ = block_;
}

void TraceWriter::Point(glm::vec2 px) {
    // The origin is in framebuffer pixels, so it is added before scaling: (100, 50) with origin
    // (20, 0) and 0.5 window pixels per pixel gives 60 25. The newline added below ends the entry,
    // so whatever else belongs on the line must be appended before this call.
    const glm::vec2 w = (px + viewOrigin_) * windowPerPixel_;
    block_ += ' ';
    block_ += std::to_string(std::lround(w.x));
    block_ += ' ';
    block_ += std::to_string(std::lround(w.y));
    block_ += '\n';
}

void TraceWriter::Describe(engine::Scene& scene, glm::vec2 windowPerPixel) {
    windowPerPixel_ = windowPerPixel;
    block_.clear();
    const MainObjControl* board = MainObjControl::Instant();
    const TypeAction* rules = board ? board->typeAction : nullptr;
    block_ += "screen ";
    block_ += ScreenName(MainState::state);
    block_ += MainState::allowButton ? " input 1" : " input 0";
    block_ += " board ";
    // The counts include the outer ring that AddTiles skips: a board of 9 rows has its tiles in
    // rows 1 to 7. Without rules both counts are 0.
    block_ += std::to_string(rules ? rules->row : 0);
    block_ += ' ';
    block_ += std::to_string(rules ? rules->col : 0);
    block_ += '\n';

    // The layout has to be built from this frame's scene before the Add methods run, since they
    // take tap points and hit tests from it.
    layout_.Build(scene.root());
    AddAdClose();
    AddButtons();
    AddCells();
    AddTiles(scene);
    if (board && board->lineCtr && board->lineCtr->node()->activeInHierarchy()) block_ += "line\n";
    AddStars();
    AddKeys();
}

void TraceWriter::AddKeys() {
    const KeyFocus* keys = KeyFocus::Main();
    if (!keys || !keys->shown()) return;
    if (keys->onBoard()) {
        if (!keys->cursor()) return;
        block_ += "keys cursor " + std::to_string(keys->cursor()->R) + ' ' +
                  std::to_string(keys->cursor()->C) + '\n';
        return;
    }
    const engine::Node* n = keys->focused();
    if (!n) return;
    block_ += "keys focus ";
    // A level cell is told by its component and named by its index; another node gets its screen's
    // name in front, left out when the layout does not hold the node.
    if (const ItemUnit* cell = n->GetComponent<ItemUnit>()) {
        block_ += "cell " + std::to_string(cell->index);
    } else {
        const engine::WidgetLayout::Widget* w = layout_.Find(n);
        if (const engine::Node* screen = w ? ScreenOf(n, w->canvasRoot) : nullptr) {
            block_ += screen->name();
            block_ += '/';
        }
        block_ += n->name();
    }
    block_ += '\n';
}

void TraceWriter::AddStars() {
    const MainCanvas* canvas = MainCanvas::Main();
    const WinScript* win = canvas ? canvas->winScript : nullptr;
    if (!win || !win->node()->activeInHierarchy()) return;
    // A star counts while its object is active, so the win screen gives stars 0 until one appears,
    // and 3 at most.
    int shown = 0;
    for (const StarControl* star : {win->star1, win->star2, win->star3}) {
        if (star && star->starObj && star->starObj->activeInHierarchy()) ++shown;
    }
    block_ += "stars ";
    block_ += std::to_string(shown);
    block_ += '\n';
}

void TraceWriter::AddAdClose() {
    if (engine::AdsSdk::interstitialOnScreen() == 0) return;
    // Any tap beside the card closes it; a person aims at the close mark drawn there.
    const engine::Rect card = engine::AdsSdk::InterstitialPlaceholder().rect;
    // The first widget named Close whose centre is off the card is used and the search ends there;
    // one on the card is passed over.
    for (const engine::WidgetLayout::Widget& w : layout_.widgets()) {
        const glm::vec2 at = w.ScreenCenter();
        if (w.node->name() != "Close" || Inside(card, at)) continue;
        block_ += "adclose";
        Point(at);
        return;
    }
}

void TraceWriter::AddButtons() {
    for (const engine::WidgetLayout::Widget& w : layout_.widgets()) {
        if (!EndsWith(w.node->name(), "Button")) continue;
        const glm::vec2 at = w.ScreenCenter();
        // The hit test must return the button itself at its centre: one covered there is left out
        // even if an edge is still free.
        if (AdsTake(at) || layout_.HitTest(at) != w.node) continue;
        block_ += "button ";
        if (const engine::Node* screen = ScreenOf(w.node, w.canvasRoot)) {
            block_ += screen->name();
            block_ += '/';
        }
        block_ += w.node->name();
        Point(at);
    }
}

void TraceWriter::AddCells() {
    const MainCanvas* canvas = MainCanvas::Main();
    if (!canvas || !canvas->selectLevelScript) return;
    for (const ItemUnit* unit : canvas->selectLevelScript->listUnit) {
        if (!unit) continue;
        const engine::WidgetLayout::Widget* w = layout_.Find(unit->node());
        // A cell the layout holds no widget for has no tap point, so it gets no line.
        if (!w) continue;
        const glm::vec2 at = w->ScreenCenter();
        if (AdsTake(at) || layout_.HitTest(at) != unit->node()) continue;
        const bool open = unit->openObj && unit->openObj->activeSelf();
        block_ += "cell ";
        block_ += std::to_string(unit->index);
        block_ += open ? " open" : " locked";
        Point(at);
    }
}

void TraceWriter::AddTiles(engine::Scene& scene) {
    const MainObjControl* board = MainObjControl::Instant();
    const TypeAction* rules = board ? board->typeAction : nullptr;
    if (!rules || !rules->listScipt || MainState::state != MainState::State::Ingame) return;
    const Grid<Boxlet*>& tiles = *rules->listScipt;
    const engine::Camera* camera = engine::Picking::FirstCamera(scene.root());
    const std::size_t cells = static_cast<std::size_t>(rules->row) * rules->col;
    // A board with another number of cells starts from zero scales, so a tile of normal size
    // counts as moving in its first frame and can be at rest from the second.
    if (lastRest_.size() != cells) lastRest_.assign(cells, TileRest{});
    for (int r = 1; r < rules->row - 1; ++r) {
        for (int c = 1; c < rules->col - 1; ++c) {
            const Boxlet* tile = tiles(r, c);
            if (!rules->map(r, c) || !tile) continue;
            const engine::Node& n = *tile->node();
            // Rows lie one after another: with 10 columns, tile (2, 3) is entry 23. The comparison
            // must come before the entry is overwritten, or every tile would seem still.
            TileRest& last = lastRest_[static_cast<std::size_t>(r) * rules->col + c];
            const bool still = n.localPosition() == last.position && n.localScale() == last.scale;
            last = {n.localPosition(), n.localScale()};
            const bool moving = tile->isMoving || tile->isMoveUp || tile->isMoveDown;

            std::optional<glm::vec2> at;
            const engine::BoxCollider* box = n.GetComponent<engine::BoxCollider>();
            if (still && !moving && camera && box) {
                at = engine::Picking::TapPoint(scene.root(), *camera, *box,
                                               engine::App::screenSize());
            }
            // Ads and widgets take a tap before the board does: a covered tile is out of reach.
            if (at && (AdsTake(*at) || layout_.HitTest(*at))) at.reset();

            block_ += "tile ";
            block_ += std::to_string(r);
            block_ += ' ';
            block_ += std::to_string(c);
            block_ += ' ';
            block_ += std::to_string(tile->index);
            // An empty point has several causes: a changed transform, a moving flag, no camera or
            // collider, no tap point found, or an ad or widget on top. The tile still gets its
            // line, without coordinates.
            if (!at) {
                block_ += " moving\n";
                continue;
            }
            block_ += tile->State == Boxlet::state::selecting ? " selecting" : " free";
            Point(*at);
        }
    }
}

}  // namespace game
