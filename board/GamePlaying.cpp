// GamePlaying: the level's board model, taps and selection, the pair removal and the
// win, the dead-board test, hint and reshuffle, and the connection search's operations
// (their walks are ConnectionSearch's).
#include "board/GamePlaying.h"

#include <algorithm>
#include <cstdlib>

#include "board/TypeAction.h"
#include "board/bar.h"
#include "engine/scene/Node.h"
#include "engine/services/Random.h"
#include "flow/MainAudio.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/Settings.h"
#include "flow/WinScript.h"
#include "level/CuberCreater.h"
#include "presentation/BoomControl.h"
#include "presentation/Boxlet.h"
#include "presentation/LineControl.h"

namespace game {
namespace {

void Play(TypeAudio sound) {
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(sound);
}

}  // namespace

GamePlaying::GamePlaying() : DX{0, 0, -1, +1}, DY{-1, +1, 0, 0}, D{-1, +1} {}

Boxlet* GamePlaying::TileAt(const Vec2& v) const {
    return listScipt ? (*listScipt)[v] : nullptr;
}

engine::Node* GamePlaying::NodeAt(const Vec2& v) const {
    return listBoxlet ? (*listBoxlet)[v] : nullptr;
}

// --- Board state, selection and pair removal ------------------------------------------

void GamePlaying::PreLoad() {
    MainObjControl* root = MainObjControl::Instant();
    typeAction = root ? root->typeAction : nullptr;
    if (!cuberCreater && root) cuberCreater = root->cubeCreater;
    if (!cuberCreater) return;  // nothing to size the board by
    ResizeGrids(cuberCreater->numberRow, cuberCreater->numberCol);
    centerRow = (row - 2) / 2;
    centerCol = (col - 2) / 2;
    winValue = ((col - 2) * (row - 2)) / 2;
    maxR = static_cast<float>(row - 2) * 0.5f + kLineMargin;
    maxC = static_cast<float>(col - 2) * 0.5f + kLineMargin;
    POS.Resize(row, col, glm::vec3(0.f));
    // Play reuses these: the dead-board test, the reshuffle and the slides run within
    // a frame after every removal and must not reach the heap.
    const int inner = std::max(0, (row - 2) * (col - 2));
    shuffleNodes.reserve(static_cast<std::size_t>(inner));
    shuffleTiles.reserve(static_cast<std::size_t>(inner));
    slideList.reserve(static_cast<std::size_t>(std::max(row, col)));
}

void GamePlaying::Reset() {
    number = 0;
    isGameOver = false;
    isPause = false;
    // A removal still waiting for its second step belongs to the level being left: it
    // would hide two tiles of the next deal and count a pair that level never lost.
    StopAllTasks();
    if (cuberCreater) {
        listBoxlet = &cuberCreater->listBoxlet;
        listScipt = &cuberCreater->listScipt;
    }
    SetValue();
    pos1.reset();
    pos2.reset();
    ResetFind();
}

void GamePlaying::SetValue() {
    const float halfRows = static_cast<float>(row) / 2.f;
    const float halfCols = static_cast<float>(col) / 2.f;
    for (int r = 0; r < row; ++r) {
        for (int c = 0; c < col; ++c) {
            map(r, c) = InnerCell(r, c);
            SHIT_ROOT_POS(r, c) = Vec2(0, 0);
            POS(r, c) = glm::vec3(static_cast<float>(r) + 0.5f - halfRows, -0.1f,
                                  static_cast<float>(c) + 0.5f - halfCols);
        }
    }
}

void GamePlaying::SetMapValue(engine::Node& boxlet, int nRow, int nCol) {
    if (isGameOver || isPause) return;
    if (!InnerCell(nRow, nCol)) return;  // not a tile's cell: dropped
    const glm::vec3& home = POS(nRow, nCol);
    boxlet.SetLocalPosition({home.x, boxlet.localPosition().y, home.z});
    Clicked(nRow, nCol);
}

void GamePlaying::Clicked(int nRow, int nCol) {
    const Vec2 cell(nRow, nCol);
    if (pos1 && *pos1 == cell) {
        DeSelect();
    } else if (pos1) {
        Check(cell);
    } else {
        Select(cell);
    }
}

void GamePlaying::Select(Vec2 newVec2) {
    pos1 = newVec2;
    pos2.reset();
    Move(TileAt(*pos1), true, false);
    // Choosing one of the hinted tiles keeps the hint up: the player is following it.
    if (found0 && !(*pos1 == *found0) && !(found1 && *pos1 == *found1)) ResetFind();
}

void GamePlaying::DeSelect() {
    if (Boxlet* tile = TileAt(*pos1)) tile->MoveDown();
    pos1.reset();
    pos2.reset();
    ResetFind();
}

void GamePlaying::Check(Vec2 newVec2) {
    pos2 = newVec2;
    if (typeAction) typeAction->CallAction(checkType, *pos2);
    // Whatever the outcome: a rejected second tile is never left selected.
    pos1.reset();
    pos2.reset();
}

bool GamePlaying::CheckSame() const {
    const Boxlet* a = TileAt(*pos1);
    const Boxlet* b = TileAt(*pos2);
    return a && b && a->index == b->index;
}

void GamePlaying::CheckFail() {
    Play(TypeAudio::SoundFalse);
    if (Boxlet* tile = TileAt(*pos1)) tile->MoveDown();
    ResetFind();
}

void GamePlaying::Move(Boxlet* thisBoxletScript, bool isUp, bool isFind) {
    if (!thisBoxletScript) return;
    if (isUp) {
        Play(TypeAudio::SoundChoice);
        thisBoxletScript->MoveUp(isFind);
    } else {
        thisBoxletScript->MoveDown();
    }
}

engine::Task GamePlaying::EffectBoom() {
    if (!pos1 || !pos2) co_return;  // started without a pair: nothing to remove
    const Vec2 first = *pos1;
    const Vec2 second = *pos2;
    map[first] = false;
    map[second] = false;
    // The nodes, not the cells: the slide that follows may move other tiles into them.
    engine::Node* node1 = NodeAt(first);
    engine::Node* node2 = NodeAt(second);
    Boxlet* tile1 = TileAt(first);
    Boxlet* tile2 = TileAt(second);
    if (tile1) tile1->SetDie();
    if (tile2) tile2->SetDie();
    Move(tile2, true, false);  // the first tile is already up from its selection
    drawALine();
    co_await engine::Seconds(kBoomDelay);
    if (node1 && node2) Boom(*node1, *node2);
    ResetFind();
    CheckImposible();
}

void GamePlaying::Boom(engine::Node& p1, engine::Node& p2) {
    p1.SetActive(false);
    p2.SetActive(false);
    const Boxlet* tile = p1.GetComponent<Boxlet>();
    const engine::Texture* tex = tile ? tile->GetTexture() : nullptr;
    MainObjControl* root = MainObjControl::Instant();
    if (root && root->boomControl) root->boomControl->ShowBoom(p1.position(), p2.position(), tex);
    Play(TypeAudio::SoundTrue);
    CheckGameOver();
}

void GamePlaying::CheckGameOver() {
    number += 1;
    if (number < winValue) return;
    // The time ran out during the last pair's removal: the loss already stands, and a
    // level is never both lost and won.
    if (isGameOver) return;
    isGameOver = true;
    MainObjControl* root = MainObjControl::Instant();
    const int stars = root && root->barScript ? root->barScript->GetStar() : 1;
    const int level = Settings::GetLevel();
    // A level's stored rating only ever rises.
    if (Settings::GetStar(level) < stars) Settings::SetStar(stars, level);
    MainCanvas* canvas = MainCanvas::Main();
    if (canvas && canvas->winScript) canvas->winScript->GameWin(stars);
}

void GamePlaying::SetMat() {
    for (int r = 1; r < row - 1; ++r) {
        for (int c = 1; c < col - 1; ++c) {
            if (Boxlet* tile = TileAt(Vec2(r, c))) tile->SetMat();
        }
    }
}

void GamePlaying::SetTypePlay(int currentLevel) {
    checkType = Settings::PlayableLevel(currentLevel) % 7;
    if (checkType == 0) checkType = 7;
}

// --- Dead-board test, hint and shuffle ----------------------------------------------

bool GamePlaying::CheckIsAvailable() {
    return search.CheckIsAvailable(*this);
}

void GamePlaying::CheckImposible() {
    for (int attempts = 0; !CheckIsAvailable(); ++attempts) {
        // A shuffle keeps the occupied cells and the fast walk ignores the kinds: when no
        // two occupied cells connect, no deal of the tiles onto them gives a pair, and
        // reshuffling would never end. The board stays as it is; the player can still
        // remove side-by-side pairs or reshuffle by hand.
        if (attempts == 0 && !search.LayoutConnects(*this)) return;
        if (attempts >= kMaxReshuffles) return;
        Shuffle();
    }
}

void GamePlaying::ResetMap() {
    Shuffle();
    CheckImposible();
}

void GamePlaying::Shuffle() {
    reshuffleCount += 1;
    ResetFind();
    // Every tile is set down at its new cell's home position, a chosen one too: nothing
    // stays chosen, or the player's next tap would be taken as the second of a pair
    // (a removal's second step reshuffles while the player may already have chosen).
    // What is let go of is lowered as well: a rise still running would otherwise lift
    // it at its new cell with nothing chosen.
    Boxlet* letGo = pos1 ? TileAt(*pos1) : nullptr;
    pos1.reset();
    pos2.reset();
    shuffleNodes.clear();
    shuffleTiles.clear();
    for (int i = 1; i < row - 1; ++i) {
        for (int j = 1; j < col - 1; ++j) {
            Boxlet* tile = TileAt(Vec2(i, j));
            if (!tile || tile->isDie()) continue;
            shuffleNodes.push_back(NodeAt(Vec2(i, j)));
            shuffleTiles.push_back(tile);
        }
    }
    for (int i = 1; i < row - 1; ++i) {
        for (int j = 1; j < col - 1; ++j) {
            if (!map(i, j)) continue;
            if (shuffleTiles.empty()) return;  // map and tiles disagree: deal what there is
            const int k = engine::Random::Range(0, static_cast<int>(shuffleTiles.size()));
            const auto at = static_cast<std::ptrdiff_t>(k);
            (*listBoxlet)(i, j) = shuffleNodes[static_cast<std::size_t>(k)];
            Boxlet* tile = shuffleTiles[static_cast<std::size_t>(k)];
            (*listScipt)(i, j) = tile;
            tile->ChangePos(POS(i, j));
            tile->SetValue(i, j);
            tile->SetFree();
            shuffleNodes.erase(shuffleNodes.begin() + at);
            shuffleTiles.erase(shuffleTiles.begin() + at);
        }
    }
    // Placed at rest already, so the sink only ends the rise and holds it there.
    if (letGo && !letGo->isDie()) letGo->MoveDown();
}

void GamePlaying::CheckAndSwapThings() {
    CheckImposible();
    if (pos1) {
        if (Boxlet* tile = TileAt(*pos1)) tile->MoveDown();
        pos1.reset();
    }
    if (!HINT_POS0) return;  // no live tile (or no pair any deal could give)
    found0 = HINT_POS0;
    found1 = HINT_POS1;
    Move(TileAt(*found0), true, true);
    Move(TileAt(*found1), true, true);
}

void GamePlaying::Find() {
    if (isGameOver) return;
    Play(TypeAudio::SoundFind);
    CheckAndSwapThings();
    if (isAuto) StartTask(autoEat());
}

void GamePlaying::ReNew() {
    if (isGameOver) return;
    Play(TypeAudio::SoundRenew);
    ResetMap();
}

void GamePlaying::ResetFind() {
    if (!found0) return;
    Boxlet* tile0 = TileAt(*found0);
    // A removed hint tile keeps its cell named until the next hint.
    if (!tile0 || tile0->isDie()) return;
    tile0->MoveDown();
    found0.reset();
    if (!found1) return;
    Boxlet* tile1 = TileAt(*found1);
    if (!tile1 || tile1->isDie()) return;
    tile1->MoveDown();
    found1.reset();
}

void GamePlaying::drawALine() {
    const Vec2 start = *pos1;
    const Vec2 end = *pos2;
    const Vec2 m = POS_SAVE_MIDDLE;
    // The corner next to the start: on the start's column when the last leg runs along
    // a column, else on the start's row. It is the start itself for a one-turn path and
    // the meeting cell for a straight one.
    const Vec2 k = end.C == m.C ? Vec2(m.R, start.C) : Vec2(start.R, m.C);
    SetLine(POS[start], POS[k], POS[m], POS[end]);
}

void GamePlaying::SetLine(glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 p4) {
    auto clamp = [this](glm::vec3 p) {
        p.x = std::clamp(p.x, -maxR, maxR);
        p.z = std::clamp(p.z, -maxC, maxC);
        return p;
    };
    MainObjControl* root = MainObjControl::Instant();
    if (root && root->lineCtr) root->lineCtr->SetLine(clamp(p1), clamp(p2), clamp(p3), clamp(p4));
}

engine::Task GamePlaying::autoEat() {
    while (number < winValue - 1) {
        co_await engine::Seconds(kAutoBeforePair);
        if (HINT_POS0) {
            if (Boxlet* tile = TileAt(*HINT_POS0)) tile->Press();
        }
        co_await engine::EndOfFrame();
        if (HINT_POS1) {
            if (Boxlet* tile = TileAt(*HINT_POS1)) tile->Press();
        }
        co_await engine::Seconds(kAutoAfterPair);
        // The removal just started falls due in this same frame, and tasks due together
        // resume in start order, this one first: yield a frame so that the removal's own
        // hint clearing runs before the next hint is raised, not after it.
        co_await engine::NextFrame();
        CheckAndSwapThings();
        co_await engine::Seconds(kAutoAfterHint);
    }
}

// --- Connection search ----------------------------------------------------------------
//
// The walks themselves are ConnectionSearch's; here each operation drops a cell outside
// the grid.

void GamePlaying::ResizeGrids(int rows, int cols) {
    row = rows;
    col = cols;
    map.Resize(rows, cols, false);
    SHIT.Resize(rows, cols, false);
    SHIT_ROOT_POS.Resize(rows, cols, Vec2(0, 0));
    search.Resize(rows, cols);
}

std::optional<LPath> GamePlaying::CheckpairOnly(Vec2 v0, Vec2 v1) {
    if (!Inside(v0.R, v0.C) || !Inside(v1.R, v1.C)) return std::nullopt;  // not a cell: dropped
    return search.CheckpairOnly(*this, v0, v1);
}

void GamePlaying::SetShit(Vec2 v, bool isneedtotrack) {
    if (!Inside(v.R, v.C)) return;  // not a cell: dropped
    search.SetShit(*this, v, isneedtotrack);
}

void GamePlaying::SetShitHorizontal(Vec2 v, bool isneedtotrack) {
    if (!Inside(v.R, v.C)) return;  // not a cell: dropped
    search.SetShitHorizontal(*this, v, isneedtotrack);
}

void GamePlaying::SetShitVerticle(Vec2 v, bool isneedtotrack) {
    if (!Inside(v.R, v.C)) return;  // not a cell: dropped
    search.SetShitVerticle(*this, v, isneedtotrack);
}

std::optional<LPath> GamePlaying::CheckShit(Vec2 v, bool is_slow) {
    if (!Inside(v.R, v.C)) return std::nullopt;  // not a cell: dropped
    return search.CheckShit(*this, v, is_slow);
}

bool GamePlaying::CheckShit_Slow(Vec2 v) {
    if (!Inside(v.R, v.C)) return false;  // not a cell: dropped
    return search.CheckShit_Slow(*this, v);
}

bool GamePlaying::CheckShit_Slow_Child(Vec2 v, int dx, int dy) {
    // Walks are unit steps along a row or a column out of a cell.
    if (std::abs(dx) + std::abs(dy) != 1 || !Inside(v.R, v.C)) return false;
    return search.CheckShit_Slow_Child(*this, v, dx, dy);
}

bool GamePlaying::CheckShit_Fast(Vec2 v, bool is_find_best_way) {
    if (!Inside(v.R, v.C)) {  // not a cell: dropped
        CheckShit_Fast_temp.reset();
        return false;
    }
    return search.CheckShit_Fast(*this, v, is_find_best_way);
}

int GamePlaying::GetDistance(Vec2 disVec1, Vec2 disVec2) const {
    if (disVec1.R == disVec2.R) return std::abs(disVec1.C - disVec2.C);
    return std::abs(disVec1.R - disVec2.R);
}

}  // namespace game
