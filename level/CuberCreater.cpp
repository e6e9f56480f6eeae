// Board building and dealing.
//
// Kinds come out of a bag refilled whenever it runs empty, so the pair counts of any
// two kinds differ by at most one.
#include "level/CuberCreater.h"

#include <algorithm>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "flow/Settings.h"
#include "level/MatControl.h"
#include "presentation/Boxlet.h"

namespace game {
namespace {

// Tiles wait far below the board until the entry animation brings them in.
const glm::vec3 kParked{0.f, -100.f, 0.f};

}  // namespace

void CuberCreater::CreateBoxlet() {
    listBoxlet.Resize(numberRow, numberCol, nullptr);
    listScipt.Resize(numberRow, numberCol, nullptr);
    listPost.Resize(numberRow, numberCol, glm::vec3(0.f));
    // Every later deal reuses this storage.
    const int inner = std::max(0, (numberRow - 2) * (numberCol - 2));
    pool.reserve(static_cast<std::size_t>(inner));
    shuffleList.reserve(static_cast<std::size_t>(inner));
    listIntBoxlet.reserve(kMaxKinds);

    startX = -numberRow * 0.5f + 1.5f;
    startZ = -numberCol * 0.5f + 1.5f;
    for (int row = 1; row <= numberRow - 2; ++row) {
        for (int col = 1; col <= numberCol - 2; ++col) {
            InstantNewBoxlet({startX, -0.1f, startZ}, row, col);
            startZ += 1.f;
        }
        startX += 1.f;
        startZ = -numberCol * 0.5f + 1.5f;
    }
}

bool CuberCreater::HasTiles() const {
    return listScipt.Rows() == numberRow && listScipt.Cols() == numberCol &&
           pool.size() >= static_cast<std::size_t>(std::max(0, (numberRow - 2) * (numberCol - 2)));
}

void CuberCreater::InstantNewBoxlet(glm::vec3 pos, int row, int col) {
    if (!boxletPrefabs) return;
    engine::Node& n = node()->scene()->Instantiate(boxletPrefabs, pos, glm::identity<glm::quat>());
    n.SetLocalScale(
        {GameDefine::boxletNormalScale, GameDefine::boxletNormalScale, GameDefine::boxletYScale});
    // The tile's thickness axis points up.
    n.SetEulerAngles({-90.f, 0.f, 0.f});
    n.SetParent(node(), true);
    listBoxlet(row, col) = &n;
    listScipt(row, col) = n.GetComponent<Boxlet>();
    listPost(row, col) = n.localPosition();
}

void CuberCreater::ResetFromLevel(int currenrLevel) {
    isType1 = Settings::GetType() == 0;
    RandomMap(currenrLevel);
    stt = 0;
    if (!HasTiles()) return;
    for (int row = 1; row <= numberRow - 2; ++row) {
        for (int col = 1; col <= numberCol - 2; ++col) {
            const int kind = pool[static_cast<std::size_t>(stt)];
            engine::Node* n = listBoxlet(row, col);
            Boxlet* tile = listScipt(row, col);
            if (n && tile) {
                n->SetName(std::to_string(kind));
                tile->index = kind;
                tile->SetValue(row, col);
                tile->Reset();
                tile->SetFaceMat(MatControl::GetMat(kind, isType1));
                n->SetLocalPosition(kParked);
            }
            stt += 1;
        }
    }
}

void CuberCreater::RandomMap(int currenrLevel) {
    const int level = Settings::PlayableLevel(currenrLevel);
    // Compared before adding, so a stored level near the top of the int range cannot overflow.
    const int kinds =
        level >= kMaxKinds - kKindsBeyondLevel ? kMaxKinds : level + kKindsBeyondLevel;
    listIntBoxlet.clear();
    const int n = std::max(0, (numberRow - 2) * (numberCol - 2));
    pool.assign(static_cast<std::size_t>(n), 0);
    if (n % 2 != 0) {
        engine::Log::Error("khong the la 1 so le");
        return;
    }
    const int pairs = n / 2;
    for (int i = 0; i < pairs; ++i) {
        const int kind = GetIndexBoxlet(kinds);
        pool[static_cast<std::size_t>(i)] = kind;
        pool[static_cast<std::size_t>(pairs + i)] = kind;
    }
    // Draw without replacement from a working copy: a uniform shuffle of the pairs.
    shuffleList.assign(pool.begin(), pool.end());
    for (int i = 0; i < n; ++i) {
        const int j = engine::Random::Range(0, static_cast<int>(shuffleList.size()));
        pool[static_cast<std::size_t>(i)] = shuffleList[static_cast<std::size_t>(j)];
        shuffleList.erase(shuffleList.begin() + j);
    }
}

int CuberCreater::GetIndexBoxlet(int lenght) {
    if (listIntBoxlet.empty()) GetFullList(lenght);
    if (listIntBoxlet.empty()) return 0;  // no kinds at all: everything is kind 0
    const int j = engine::Random::Range(0, static_cast<int>(listIntBoxlet.size()));
    const int kind = listIntBoxlet[static_cast<std::size_t>(j)];
    listIntBoxlet.erase(listIntBoxlet.begin() + j);
    return kind;
}

void CuberCreater::GetFullList(int lenght) {
    for (int k = 0; k < lenght; ++k) listIntBoxlet.push_back(k);
}

void CuberCreater::ResetAllTextureMat() {
    const bool old = isType1;
    isType1 = !old;
    // Stored 0 exactly when the first set is shown.
    Settings::SetType(old ? 1 : 0);
    if (!HasTiles()) return;
    for (int row = 1; row <= numberRow - 2; ++row) {
        for (int col = 1; col <= numberCol - 2; ++col) {
            // Removed tiles too; their nodes stay hidden.
            if (Boxlet* tile = listScipt(row, col)) {
                MatControl::SetTexture(tile->mat, tile->index, isType1);
            }
        }
    }
}

}  // namespace game
