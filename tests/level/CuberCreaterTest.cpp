// The board builder: tile creation, balanced deals, tile reset on a deal, face sets.
#include "level/CuberCreater.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtx/io.hpp>

#include "engine/assets/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Scene.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"
#include "level/MatControl.h"
#include "presentation/Boxlet.h"
#include "tests/GameWorld.h"

namespace game {
namespace {

using Counts = std::map<int, int>;  // kind -> tiles of that kind

// Builds one tile the way the builder expects it. The Boxlet and its collider sit on the root, and
// the renderer sits on the first child, where the deal test later looks for it with child(0). The
// lambda captures nothing, so the template may outlive this call.
engine::Template TileTemplate() {
    return {[](engine::Node& parent) -> engine::Node& {
        engine::Node& n = parent.AddChild("tile");
        n.AddComponent<Boxlet>();
        n.AddComponent<engine::BoxCollider>();
        n.AddChild("face").AddComponent<engine::MeshRenderer>();
        return n;
    }};
}

std::vector<engine::Texture> PictureSet(const std::string& prefix) {
    // One picture per possible kind, so no kind a level can deal goes without a texture. The name,
    // such as "first7", carries both the set and the kind, and that is what the tests compare.
    std::vector<engine::Texture> set(CuberCreater::kMaxKinds);
    for (int k = 0; k < CuberCreater::kMaxKinds; ++k) {
        set[k].name = prefix + std::to_string(k);
        set[k].width = set[k].height = 4;
        set[k].rgba.assign(4 * 4 * 4, static_cast<uint8_t>(k));
    }
    return set;
}

// A tile without a texture reads as "none", so a missing picture fails the name comparison instead
// of dereferencing null.
std::string PictureOf(const Boxlet& tile) {
    const engine::Texture* t = tile.GetTexture();
    return t ? t->name : "none";
}

// Both picture sets and a prefs store of the test's own, for the builder's lifetime.
struct FacesAndPrefs {
    // Must stay declared before prefs, which binds to a member of it.
    test::GameWorld globals;
    engine::MemoryPrefs& prefs = globals.prefs;
    FacesAndPrefs() {
        // Both sets have to be provided before SetListMat, which takes its texture lists from
        // them.
        engine::Resources::Provide("Images1", PictureSet("first"));
        engine::Resources::Provide("Images2", PictureSet("second"));
        MatControl::SetListMat();
    }
    ~FacesAndPrefs() {
        // MatControl's cache is static and would carry materials into the next test. It is dropped
        // before the picture sets it was filled from.
        MatControl::Clear();
        engine::Resources::Clear();
    }
};

class CuberCreaterTest : public ::testing::Test {
  protected:
    // Creates the tiles but deals nothing: kinds, names and pictures are set only once a test
    // calls ResetFromLevel. The sizes include the empty ring, so Build(4, 6) gives 2 x 4 tiles,
    // and they must be set before CreateBoxlet reads them.
    void Build(int rows = GameDefine::kDefaultRows, int cols = GameDefine::kDefaultCols) {
        builder.boxletPrefabs = TileTemplate();
        builder.numberRow = rows;
        builder.numberCol = cols;
        scene.Awaken();
        builder.CreateBoxlet();
    }

    // The inner tiles in row-major order of their cells.
    std::vector<Boxlet*> Tiles() const {
        // Read from the grid on each call, so after a swap the order follows the cells and not the
        // tiles' original places.
        std::vector<Boxlet*> tiles;
        for (int r = 1; r < builder.numberRow - 1; ++r) {
            for (int c = 1; c < builder.numberCol - 1; ++c)
                tiles.push_back(builder.listScipt(r, c));
        }
        return tiles;
    }

    // The map is sorted by kind, so its first and last keys are the lowest and highest kind dealt.
    // Kinds that were not dealt have no entry.
    Counts DealtKinds() const {
        Counts counts;
        for (const Boxlet* t : Tiles()) ++counts[t->index];
        return counts;
    }

    FacesAndPrefs faces;  // first member: outlives the scene and its tiles
    engine::Scene scene;
    engine::Node& boardNode = scene.CreateNode("board");
    CuberCreater& builder = boardNode.AddComponent<CuberCreater>();
};

TEST_F(CuberCreaterTest, TilesStandOnTheirHomeCellsUnderTheBuilderWhileTheRingStaysEmpty) {
    Build();
    std::set<engine::Node*> nodes;
    for (int r = 0; r < builder.numberRow; ++r) {
        for (int c = 0; c < builder.numberCol; ++c) {
            SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
            const bool ring =
                r == 0 || c == 0 || r == builder.numberRow - 1 || c == builder.numberCol - 1;
            if (ring) {
                EXPECT_EQ(builder.listBoxlet(r, c), nullptr);
                EXPECT_EQ(builder.listScipt(r, c), nullptr);
                EXPECT_EQ(builder.listPost(r, c), glm::vec3(0.f));
                continue;
            }
            engine::Node* n = builder.listBoxlet(r, c);
            ASSERT_NE(n, nullptr);
            nodes.insert(n);
            EXPECT_EQ(n->parent(), &boardNode);
            EXPECT_EQ(n->GetComponent<Boxlet>(), builder.listScipt(r, c));
            // Cell centres are laid out symmetrically around the builder's origin. On a board of 4
            // rows, row 1 lies at 1 + 0.5 - 2 = -0.5 and row 2 at 0.5. Row runs along x and column
            // along z.
            const glm::vec3 home{r + 0.5f - builder.numberRow / 2.f, -0.1f,
                                 c + 0.5f - builder.numberCol / 2.f};
            EXPECT_EQ(builder.listPost(r, c), home);
            EXPECT_EQ(n->localPosition(), home);
            EXPECT_NEAR(glm::distance(n->localScale(), glm::vec3(0.48f, 0.48f, 0.15f)), 0.f, 1e-5);
            // The thickness axis points up.
            EXPECT_NEAR(
                glm::distance(n->rotation() * glm::vec3(0.f, 0.f, 1.f), glm::vec3(0.f, 1.f, 0.f)),
                0.f, 1e-5);
        }
    }
    // A set of pointers counts a node once, so 96 entries prove that no two cells share a tile. It
    // also pins the default board size.
    EXPECT_EQ(nodes.size(), 8u * 12u);
}

TEST_F(CuberCreaterTest, ALevelDealsAsManyKindsAsItsNumberPlusFifteenUpToFortyFour) {
    Build();  // 48 pairs: every kind of the level appears
    engine::Random::Seed(11);
    // The expected count is the smaller of level + 15 and 44. Level 28 gives 43, level 29 just
    // reaches 44, and later levels stay there.
    const std::vector<std::pair<int, int>> levels{{1, 16},  {2, 17},  {28, 43},
                                                  {29, 44}, {30, 44}, {200, 44}};
    for (const auto& [level, kinds] : levels) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        builder.ResetFromLevel(level);
        const Counts counts = DealtKinds();
        EXPECT_EQ(static_cast<int>(counts.size()), kinds);
        // Together with the count, a lowest kind of 0 and a highest of kinds - 1 leave no gap:
        // exactly the kinds 0 to kinds - 1 are in play.
        EXPECT_EQ(counts.begin()->first, 0);
        EXPECT_EQ(counts.rbegin()->first, kinds - 1);
    }
}

TEST_F(CuberCreaterTest, EveryDealHasEvenKindsBalancedPairsAndAFreshShuffle) {
    Build();
    engine::Random::Seed(2024);
    const int n = static_cast<int>(Tiles().size());
    std::set<std::vector<int>> deals;
    int mirrored = 0;
    constexpr int kDeals = 300;
    for (int i = 0; i < kDeals; ++i) {
        // Levels run from 1 to 40 in turn, which covers both growing kind counts and those held at
        // 44.
        const int level = 1 + i % 40;
        builder.ResetFromLevel(level);
        const Counts counts = DealtKinds();
        // Start values at the opposite extremes, so the first kind replaces both. Counts are
        // halved to compare pairs: 48 pairs over 16 kinds give 3 each, while over 44 kinds 40 get
        // one pair and 4 get two, a difference of 1.
        int fewest = n, most = 0;
        for (const auto& [kind, count] : counts) {
            EXPECT_EQ(count % 2, 0) << "kind " << kind << " level " << level;
            fewest = std::min(fewest, count / 2);
            most = std::max(most, count / 2);
        }
        EXPECT_LE(most - fewest, 1) << "level " << level;
        std::vector<int> dealt;
        for (const Boxlet* t : Tiles()) dealt.push_back(t->index);
        // The pool is laid out in row-major order of the inner cells, so entry i is the kind of
        // the i-th tile.
        EXPECT_EQ(dealt, builder.pool);
        deals.insert(dealt);
        // Unshuffled, the second half of the pool repeats the first.
        if (std::equal(dealt.begin(), dealt.begin() + n / 2, dealt.begin() + n / 2)) ++mirrored;
    }
    // Equal deals would collapse in the set, so 300 entries mean that no arrangement came twice.
    EXPECT_EQ(deals.size(), static_cast<std::size_t>(kDeals));
    EXPECT_EQ(mirrored, 0);
}

TEST_F(CuberCreaterTest, WithFewerPairsThanKindsNoKindIsDealtTwice) {
    Build(4, 6);  // 2 x 4 tiles: 4 pairs against 16 kinds
    engine::Random::Seed(5);
    std::set<int> seen;
    // Each deal shows 4 of the 16 kinds. If the draws are even, a given kind stays unseen in all
    // 100 deals with a chance of 0.75^100, about 3 in 10^13, and the fixed seed makes the run
    // repeatable.
    for (int i = 0; i < 100; ++i) {
        builder.ResetFromLevel(1);
        const Counts counts = DealtKinds();
        EXPECT_EQ(counts.size(), 4u);
        for (const auto& [kind, count] : counts) {
            EXPECT_EQ(count, 2) << "kind " << kind;
            seen.insert(kind);
        }
    }
    // Each deal draws from a full bag of the level's kinds.
    EXPECT_EQ(seen.size(), 16u);
}

TEST_F(CuberCreaterTest, TheBagHandsOutEveryKindOnceBeforeAnyKindComesAgain) {
    Build();
    engine::Random::Seed(3);
    builder.GetFullList(5);
    EXPECT_EQ(builder.listIntBoxlet, (std::vector<int>{0, 1, 2, 3, 4}));
    // Leaves the bag empty, so the first draw below has to fill it with the 44 kinds itself.
    builder.listIntBoxlet.clear();

    std::vector<int> drawn;
    for (int i = 0; i < 44; ++i) drawn.push_back(builder.GetIndexBoxlet(44));
    // The last draw leaves the bag empty; it is refilled only when the next kind is asked for.
    EXPECT_TRUE(builder.listIntBoxlet.empty());
    std::vector<int> sorted = drawn;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(44);
    for (int k = 0; k < 44; ++k) all[k] = k;
    // Equality with 0 to 43 after sorting means that no kind was missed and none was repeated.
    EXPECT_EQ(sorted, all);
    EXPECT_NE(drawn, all);  // drawn at random, not in order
    // The 45th draw finds the bag empty, refills it with 44 kinds and takes one, which leaves 43.
    builder.GetIndexBoxlet(44);
    EXPECT_EQ(builder.listIntBoxlet.size(), 43u);
}

TEST_F(CuberCreaterTest, ADealPutsEveryTileBackOnItsCellFreeVisibleParkedAndNamedByItsKind) {
    Build();
    builder.ResetFromLevel(4);
    const std::vector<Boxlet*> before = Tiles();
    // Play rearranges the shared grids in place and leaves tiles removed and hidden.
    std::swap(builder.listBoxlet(1, 1), builder.listBoxlet(3, 5));
    // Both grids are swapped at the same two cells, so each node stays paired with its own Boxlet.
    std::swap(builder.listScipt(1, 1), builder.listScipt(3, 5));
    Boxlet& removed = *builder.listScipt(2, 2);
    removed.SetDie();
    removed.node()->SetActive(false);
    builder.listScipt(4, 4)->SetSelecting();
    builder.listScipt(4, 4)->isMoving = true;

    builder.ResetFromLevel(4);
    const std::vector<Boxlet*> after = Tiles();
    // Compared as sets because the swap changed the order. The deal must reuse the same tile
    // objects, neither dropping nor replacing one.
    EXPECT_EQ(std::set<Boxlet*>(after.begin(), after.end()),
              std::set<Boxlet*>(before.begin(), before.end()));
    for (int r = 1; r < builder.numberRow - 1; ++r) {
        for (int c = 1; c < builder.numberCol - 1; ++c) {
            SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
            const Boxlet& t = *builder.listScipt(r, c);
            engine::Node& n = *builder.listBoxlet(r, c);
            EXPECT_EQ(t.node(), &n);
            // Row and column must name the cell that now holds the tile, also for the two that
            // were swapped.
            EXPECT_EQ(t.row, r);
            EXPECT_EQ(t.col, c);
            EXPECT_EQ(t.State, Boxlet::state::free);
            EXPECT_FALSE(t.isMoving || t.isMoveUp || t.isMoveDown);
            EXPECT_TRUE(n.activeSelf());
            // A dealt tile waits far below the board, not at the home position that CreateBoxlet
            // gave it; that one stays in listPost.
            EXPECT_EQ(n.localPosition(), glm::vec3(0.f, -100.f, 0.f));
            EXPECT_EQ(n.name(), std::to_string(t.index));
            // Pointer equality: the face renders with the very material the tile holds, so a
            // change made through t.mat shows on screen.
            EXPECT_EQ(n.child(0).GetComponent<engine::MeshRenderer>()->material, t.mat);
            EXPECT_EQ(PictureOf(t), "first" + std::to_string(t.index));
        }
    }
}

TEST_F(CuberCreaterTest, ADealShowsTheFaceSetTheStoreNames) {
    Build(4, 4);
    struct Case {
        const char* stored;
        int value;  // -1: nothing stored
        const char* set;
    };
    // The order matters, since the store keeps its value from case to case. The case with nothing
    // stored has to run before the first write, and the last one checks the way back from the
    // second set.
    for (const Case& c : {Case{"nothing", -1, "first"}, Case{"0", 0, "first"},
                          Case{"1", 1, "second"}, Case{"0 again", 0, "first"}}) {
        SCOPED_TRACE(c.stored);
        if (c.value >= 0) faces.prefs.SetInt("type", c.value);
        builder.ResetFromLevel(1);
        EXPECT_EQ(builder.isType1, c.value != 1);
        for (const Boxlet* t : Tiles()) EXPECT_EQ(PictureOf(*t), c.set + std::to_string(t->index));
    }
}

TEST_F(CuberCreaterTest, TheFaceSetSwitchReTexturesEveryTileAndIsRememberedUntilSwitchedBack) {
    Build();
    builder.ResetFromLevel(1);  // nothing stored: the first set
    EXPECT_TRUE(builder.isType1);
    // A removed and hidden tile stays in the grid, so the switch has to reach it as well.
    Boxlet& removed = *builder.listScipt(3, 3);
    removed.SetDie();
    removed.node()->SetActive(false);
    std::vector<const engine::Material*> mats;
    for (const Boxlet* t : Tiles()) mats.push_back(t->mat);

    builder.ResetAllTextureMat();
    EXPECT_FALSE(builder.isType1);
    // The default of -1 would show up if nothing had been written, so reading 1 proves that the
    // switch stored its choice.
    EXPECT_EQ(faces.prefs.GetInt("type", -1), 1);
    for (const Boxlet* t : Tiles()) EXPECT_EQ(PictureOf(*t), "second" + std::to_string(t->index));
    std::vector<const engine::Material*> retextured;
    for (const Boxlet* t : Tiles()) retextured.push_back(t->mat);
    EXPECT_EQ(retextured, mats);  // in place, no new materials

    // The level ends (materials back to the cache); the next deal keeps the second set
    // and creates no material.
    for (Boxlet* t : Tiles()) t->SetMat();
    const std::size_t created = MatControl::createdCount();
    // The material cache is kept per kind, so the count can hold only if the new deal needs no
    // more of a kind than came back. Level 1 guarantees this: 48 pairs over 16 kinds are 6 tiles
    // of each kind in every deal. At a level that does not divide evenly, another kind could get
    // the extra pair.
    builder.ResetFromLevel(1);
    EXPECT_FALSE(builder.isType1);
    EXPECT_EQ(MatControl::createdCount(), created);
    for (const Boxlet* t : Tiles()) EXPECT_EQ(PictureOf(*t), "second" + std::to_string(t->index));

    builder.ResetAllTextureMat();
    EXPECT_TRUE(builder.isType1);
    EXPECT_EQ(faces.prefs.GetInt("type", -1), 0);
    for (const Boxlet* t : Tiles()) EXPECT_EQ(PictureOf(*t), "first" + std::to_string(t->index));
}

TEST_F(CuberCreaterTest, AnOddBoardLogsTheErrorOnceAndDealsKindZeroEverywhere) {
    Build(5, 5);  // 3 x 3 tiles
    // Keeps the text as std::string, since the string_view handed to the capture need not outlive
    // the call.
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    engine::Log::SetCapture(
        [&](engine::LogLevel level, std::string_view line) { lines.emplace_back(level, line); });
    builder.ResetFromLevel(7);
    // The capture refers to the local lines, so it must be removed before this test returns.
    engine::Log::SetCapture(nullptr);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Error);
    EXPECT_EQ(lines[0].second, "khong the la 1 so le");
    // The pool keeps its full length of 9 even though no pairs can be formed, so each tile still
    // finds an entry.
    EXPECT_EQ(builder.pool, std::vector<int>(9, 0));
    for (const Boxlet* t : Tiles()) {
        EXPECT_EQ(t->index, 0);
        EXPECT_EQ(t->node()->name(), "0");
        EXPECT_EQ(PictureOf(*t), "first0");
    }
}

}  // namespace
}  // namespace game
