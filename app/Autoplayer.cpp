// Pair choice and tap pacing of the built-in player.
#include "app/Autoplayer.h"

#include "board/TypeAction.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "flow/InGameScript.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "presentation/Boxlet.h"

namespace game {
namespace {
// Seconds between two taps: quick but plausibly human.
constexpr double kPauseMin = 0.25;
constexpr double kPauseMax = 0.6;
}  // namespace

// Both random choices, the pause length and the cell a search starts from, draw from this one
// generator, so they share a single sequence fixed by the seed.
Autoplayer::Autoplayer(uint64_t seed) : rng_(seed) {}

// Only the planned pair goes; nextTapAt_ stays, so a pause already running still holds after a
// reset.
void Autoplayer::Forget() {
    first_.reset();
    second_.reset();
}

double Autoplayer::HumanPause() {
    return std::uniform_real_distribution<double>(kPauseMin, kPauseMax)(rng_);
}

// On success first_ and second_ hold the pair; on failure they are left alone, which is why
// NextTap clears them beforehand. The board must exist, since Instant() is dereferenced unchecked
// here.
bool Autoplayer::FindPair() {
    const GamePlaying& rules = *MainObjControl::Instant()->typeAction;
    if (searcher_.row != rules.row || searcher_.col != rules.col) {
        searcher_.ResizeGrids(rules.row, rules.col);
    }
    // The whole map is copied on each search, because tiles may have gone or moved since the last
    // one.
    for (int r = 0; r < rules.row; ++r) {
        for (int c = 0; c < rules.col; ++c) searcher_.map(r, c) = rules.map(r, c);
    }
    // A raised hint is followed first, as a person would.
    if (rules.found0 && rules.found1 && rules.map[*rules.found0] && rules.map[*rules.found1]) {
        first_ = *rules.found0;
        second_ = *rules.found1;
        return true;
    }
    const Grid<Boxlet*>& tiles = *rules.listScipt;
    // The map is tested first, so the tile of an empty cell is never looked at. A tile in any
    // state but free is passed over.
    auto settled = [&](int r, int c) {
        return rules.map(r, c) && tiles(r, c)->State == Boxlet::state::free;
    };
    // Like a person scanning the board: start somewhere, take the first pair that works.
    const int inner = (rules.row - 2) * (rules.col - 2);
    const int offset = std::uniform_int_distribution<int>(0, inner - 1)(rng_);
    for (int n = 0; n < inner; ++n) {
        // Wraps round, so each inner cell is tried once as the first tile whatever the offset. The
        // border ring is left out: on a 10 x 6 map there are 8 * 4 = 32 inner cells, and k = 9
        // gives row 1 + 9 / 4 = 3, column 1 + 9 % 4 = 2.
        const int k = (n + offset) % inner;
        const int r1 = 1 + k / (rules.col - 2);
        const int c1 = 1 + k % (rules.col - 2);
        if (!settled(r1, c1)) continue;
        for (int r2 = 1; r2 < rules.row - 1; ++r2) {
            for (int c2 = 1; c2 < rules.col - 1; ++c2) {
                if ((r2 == r1 && c2 == c1) || !settled(r2, c2)) continue;
                if (tiles(r2, c2)->index != tiles(r1, c1)->index) continue;
                searcher_.pos1 = Vec2(r1, c1);
                if (searcher_.CheckpairOnly(Vec2(r1, c1), Vec2(r2, c2))) {
                    first_ = Vec2(r1, c1);
                    second_ = Vec2(r2, c2);
                    return true;
                }
            }
        }
    }
    return false;
}

engine::Node* Autoplayer::NextTap(double now) {
    MainObjControl* board = MainObjControl::Instant();
    if (!board || MainState::state != MainState::State::Ingame || !MainState::allowButton) {
        return nullptr;
    }
    const TypeAction& rules = *board->typeAction;
    if (rules.isGameOver || rules.isPause || now < nextTapAt_) return nullptr;

    // The second tap is due only if the board really selected the first tile and the second is
    // still on the map; otherwise the plan is dropped below.
    if (first_ && rules.pos1 && *rules.pos1 == *first_ && second_ &&
        rules.map(second_->R, second_->C)) {
        // Copied out because Forget() empties second_ before the tile is looked up.
        const Vec2 target = *second_;
        Forget();
        nextTapAt_ = now + HumanPause();
        return (*rules.listBoxlet)(target.R, target.C);
    }
    // Nothing half-made (or it went stale): choose afresh.
    if (rules.pos1) {
        // Something else is selected: tap it again to let it go.
        const Vec2 selected = *rules.pos1;
        Forget();
        nextTapAt_ = now + HumanPause();
        return (*rules.listBoxlet)(selected.R, selected.C);
    }
    Forget();
    if (!FindPair()) {
        engine::Node* help = HelpButton();
        // With no button to press no pause begins, so the next call searches again at once.
        if (help) nextTapAt_ = now + HumanPause();
        return help;
    }
    nextTapAt_ = now + HumanPause();
    // Only the first tile is tapped now. second_ waits for a later call that finds pos1 equal to
    // first_.
    return (*rules.listBoxlet)(first_->R, first_->C);
}

engine::Node* Autoplayer::HelpButton() {
    MainCanvas* canvas = MainCanvas::Main();
    const InGameScript* panel = canvas ? canvas->inGameScript : nullptr;
    if (!panel) return nullptr;
    // The hint comes before the reshuffle; a button with no uses left or no image is skipped.
    if (panel->findInt > 0 && panel->findImage) return panel->findImage->node();
    if (panel->renewInt > 0 && panel->renewImage) return panel->renewImage->node();
    return nullptr;
}

}  // namespace game
