// The level selection screen on the real scene, driven headless: the grid built at start-up,
// locks and stars from the store, and taps on the cells and the screen's buttons.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/TypeAction.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/services/App.h"
#include "engine/services/Random.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/tasks/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/AddSelectItem.h"
#include "flow/FaderControl.h"
#include "flow/ItemUnit.h"
#include "flow/MainAudio.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/SelectLevelClickButton.h"
#include "flow/SelectLevelScript.h"
#include "flow/Settings.h"
#include "flow/StarLevelControl.h"
#include "flow/StartGameScript.h"
#include "platform/headless/HeadlessDriver.h"
#include "scene/GameScene.h"
#include "tests/GameWorld.h"

namespace {

using game::ItemUnit;
using game::MainState;
using game::Settings;
using game::StarLevelControl;

// Rows times columns must give 200, the cell count that the tests below spell out as a literal,
// with level 200 as the last cell.
constexpr int kGridRows = 40;  // five to a row: 200 levels
constexpr int kGridCols = 5;
// The scale of a cell or button at rest. The tests compare with it exactly, so a zoom that ends
// merely close to 1 does not pass.
constexpr glm::vec3 kOne{1.f, 1.f, 1.f};

// A cell as the player sees it on the shown screen.
struct CellView {
    // The fields from here down are filled by position in Locked() and Open(), so their order has
    // to stay in step with those two.
    bool locked = false;
    bool open = false;
    std::string number;
    int slots = 0;   // star slots shown, empty or filled
    int filled = 0;  // filled stars shown
    // Taken from the level cell component's enabled flag, not from a real tap; the tap tests cover
    // what a tap does.
    bool tappable = false;
    // Comparing the whole view means one EXPECT_EQ also catches leftovers, such as a star slot
    // still switched on in a locked cell.
    bool operator==(const CellView&) const = default;
};

// Lets gtest print a failed comparison field by field. It sits in the same namespace as CellView
// so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const CellView& v) {
    return os << "{locked " << v.locked << ", open " << v.open << ", number \"" << v.number
              << "\", slots " << v.slots << ", filled " << v.filled << ", tappable " << v.tappable
              << "}";
}

// The number is empty because View() reads it only from an open cell. The zero slots are stricter:
// View() looks at each slot's own flag, so a locked cell must have its slots switched off
// themselves, not just sit under hidden content.
CellView Locked() {
    return {true, false, "", 0, 0, false};
}
CellView Open(int level, int filled) {
    // Star slots come as a set of three or not at all: Open(3, 1) expects three slots with one
    // filled, while Open(4, 0) expects no slots.
    return {false, true, std::to_string(level), filled > 0 ? 3 : 0, filled, true};
}

// Reads each node's own active flag, so a view can be taken even while the selection screen itself
// is hidden, as it is after Build().
CellView View(const ItemUnit& cell) {
    CellView v;
    v.locked = cell.lockObj->activeSelf();
    v.open = cell.openObj->activeSelf();
    if (v.open) v.number = cell.numberText->text;
    for (const StarLevelControl* slot : {cell.star1, cell.star2, cell.star3}) {
        // A hidden slot is left out entirely, so a star left active under it does not count as
        // filled.
        if (!slot->node()->activeSelf()) continue;
        v.slots += 1;
        // The flag adds 0 or 1, which keeps filled no greater than slots.
        v.filled += slot->starObj->activeSelf();
    }
    v.tappable = cell.enabled();
    return v;
}

// The cell template: a layout cell whose first child is the level cell, with its lock, its
// number and three star slots inside the open content.
engine::Template CellTemplate() {
    return {[](engine::Node& parent) -> engine::Node& {
        engine::Node& cell = parent.AddChild("Cell");
        cell.AddComponent<engine::RectTransform>();
        // The level cell has to be the first child of the layout cell, because the grid test looks
        // it up as child(0) of each clone.
        engine::Node& unitNode = cell.AddChild("Unit");
        unitNode.AddComponent<engine::RectTransform>();
        unitNode.AddComponent<engine::Image>();
        ItemUnit& unit = unitNode.AddComponent<ItemUnit>();
        unit.lockObj = &unitNode.AddChild("Lock");
        unit.lockObj->AddComponent<engine::Image>();
        unit.openObj = &unitNode.AddChild("Open");
        unit.numberText = &unit.openObj->AddChild("Number").AddComponent<engine::Text>();
        // Pointers to the three star members let one loop fill them: k = 0 creates "Slot1" and
        // stores it in star1, k = 2 creates "Slot3" and stores it in star3.
        StarLevelControl** slots[] = {&unit.star1, &unit.star2, &unit.star3};
        for (int k = 0; k < 3; ++k) {
            engine::Node& slotNode = unit.openObj->AddChild("Slot" + std::to_string(k + 1));
            slotNode.AddComponent<engine::Image>();
            StarLevelControl& slot = slotNode.AddComponent<StarLevelControl>();
            // The star is a child of its slot with a flag of its own, so a slot can be shown
            // empty.
            slot.starObj = &slotNode.AddChild("Star");
            slot.starObj->AddComponent<engine::Image>();
            *slots[k] = &slot;
        }
        return cell;
    }};
}

// A test writes the starting prefs, calls Build(), then calls ShowScreen() if it needs to tap.
// Values stored after Build() reach the cells only through another reset.
class LevelSelectTest : public ::testing::Test {
  protected:
    game::test::GameWorld world{9};  // first: outlives the scene
    // Both references point into world, so they must stay declared after it.
    engine::MemoryPrefs& prefs = world.prefs;
    engine::RecordingAudio& audio = world.audio;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::HeadlessDriver> driver;
    // These pointers are filled by Build() and refer to objects that belong to the scene; they are
    // null before it and must not be used once TearDown() has dropped the scene.
    game::SelectLevelScript* select = nullptr;
    engine::Node* content = nullptr;
    game::SelectLevelClickButton* backButton = nullptr;

    void TearDown() override {
        // The driver was built on a reference to the scene, so it goes before the scene does.
        driver.reset();
        scene.reset();  // its sources give their voices back to the device first
    }

    // The real scene with the selection screen and a fader under its canvas, through its
    // first frame: the screen root's preload builds the grid and its reset refreshes it.
    void Build() {
        scene = std::make_unique<engine::Scene>();
        game::GameScene::Build(*scene);
        engine::Node& canvasNode = *scene->root().FindChild("Canvas");
        game::MainCanvas& canvas = *canvasNode.GetComponent<game::MainCanvas>();

        engine::Node& screenNode = canvasNode.AddChild("SelectPanel");
        screenNode.AddComponent<engine::RectTransform>();
        game::SelectLevelScript& s = screenNode.AddComponent<game::SelectLevelScript>();
        s.scaler = &screenNode.AddComponent<engine::Canvas>();
        content = &screenNode.AddChild("Content");
        s.rec = &content->AddComponent<engine::RectTransform>();
        // The layout's column count and the builder's col below share one constant, so the rows
        // seen on screen match the rows built.
        content->AddComponent<engine::GridLayoutGroup>().constraintCount = kGridCols;
        game::AddSelectItem& builder = content->AddComponent<game::AddSelectItem>();
        builder.item = CellTemplate();
        builder.row = kGridRows;
        builder.col = kGridCols;
        s.addScript = &builder;
        engine::Node& backNode = screenNode.AddChild("Back");
        backNode.AddComponent<engine::Image>();
        backButton = &backNode.AddComponent<game::SelectLevelClickButton>();
        // The canvas needs this link and the fader's before the scene wakes, since the first frame
        // already preloads and resets the screen through them.
        canvas.selectLevelScript = &s;
        select = &s;

        engine::Node& faderNode = canvasNode.AddChild("Fader");
        game::FaderControl& fader = faderNode.AddComponent<game::FaderControl>();
        fader.image = &faderNode.AddComponent<engine::Image>();
        canvas.faderScript = &fader;

        // Waking comes after all the wiring above, and the single step after it is what produces
        // the grid; without that step listUnit would not be ready for the tests.
        scene->Awaken();
        driver = std::make_unique<engine::HeadlessDriver>(*scene);
        driver->Step();
    }

    // Home with the grid refreshed from the store, then on to the selection screen.
    void ShowScreen() {
        // This reset comes first because it rereads the store and clears the last choice; the next
        // call then opens the screen with fresh cells.
        game::MainCanvas::Main()->Reset(false);
        game::MainCanvas::Main()->startGameScript->MidleToSelect();
        ASSERT_TRUE(select->node()->activeInHierarchy());
    }

    // Levels count from 1 and the list from 0, so level 200 is entry 199. Valid only after Build()
    // has set select.
    ItemUnit& Cell(int level) { return *select->listUnit.at(static_cast<std::size_t>(level - 1)); }

    // Counts plays by clip name, so other sounds do not disturb the result. The total runs from
    // the start of the recording, which is why tests note it before a tap and compare the
    // difference.
    int Clicks() const {
        const std::string& name =
            game::MainAudio::Main()
                ->audioDict[static_cast<std::size_t>(game::TypeAudio::SoundClick)]
                ->clip->name;
        int n = 0;
        for (const auto& play : audio.plays()) n += play.clip == name;
        return n;
    }
};

TEST_F(LevelSelectTest, GridIsBuiltOnceAtStartUpWithOneCellPerLevelInLayoutOrder) {
    Build();
    ASSERT_EQ(select->listUnit.size(), 200u);
    EXPECT_EQ(select->addScript->count, 200);
    // Both lists must hold the same cell pointers in the same order, not merely equally many.
    EXPECT_EQ(select->listUnit, select->addScript->listUnit);
    ASSERT_EQ(content->childCount(), 200u);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        engine::Node& clone = content->child(static_cast<std::size_t>(i));
        // Ties list order to child order, which is the order the layout places cells in; Cell()
        // depends on this to find a level.
        EXPECT_EQ(select->listUnit[static_cast<std::size_t>(i)],
                  clone.child(0).GetComponent<ItemUnit>());
        EXPECT_EQ(select->listUnit[static_cast<std::size_t>(i)]->index, i + 1);
        EXPECT_EQ(clone.localScale(), kOne);
    }
    EXPECT_EQ(select->rec->anchoredPosition, glm::vec2(0.f, -3000.f));
    EXPECT_FALSE(select->node()->activeSelf()) << "the start-up reset hides the screen";

    // Later resets refresh the cells they have.
    game::MainCanvas::Main()->Reset(false);
    // A reset that built the grid again would leave 400 children here.
    EXPECT_EQ(content->childCount(), 200u);
    EXPECT_EQ(select->listUnit.size(), 200u);
}

TEST_F(LevelSelectTest, FreshInstallOpensLevelOneWithoutStarsAndLocksEveryOtherLevel) {
    Build();
    EXPECT_EQ(View(Cell(1)), Open(1, 0));
    for (int level = 2; level <= 200; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(View(Cell(level)), Locked());
    }
    EXPECT_EQ(prefs.GetInt("maxlevel"), 1);
    // Reading a missing rating writes its default back, as the later reset test shows, so an
    // absent key proves that no read took place.
    EXPECT_FALSE(prefs.HasKey("star1")) << "the highest unlocked level reads no rating";
}

struct Rating {
    // The raw number put in the store, which may lie outside 1 to 3.
    int stored;
    int filled;
};

class StoredRatingTest : public LevelSelectTest, public ::testing::WithParamInterface<Rating> {};

TEST_P(StoredRatingTest, WonLevelShowsItsRatingNextLevelShowsItsNumberAndTheRestAreLocked) {
    // Set before Build(), so the refresh in the first frame already sees these values.
    prefs.SetInt("maxlevel", 2);
    prefs.SetInt("star1", GetParam().stored);
    Build();
    EXPECT_EQ(View(Cell(1)), Open(1, GetParam().filled));
    EXPECT_EQ(View(Cell(2)), Open(2, 0));
    EXPECT_EQ(View(Cell(3)), Locked());
    EXPECT_EQ(View(Cell(200)), Locked());
}

// The last two cases lie outside the range of real ratings: a stored 0 and a stored 7 both show
// three filled stars. That differs from a missing rating, which shows one.
INSTANTIATE_TEST_SUITE_P(LevelSelect, StoredRatingTest,
                         ::testing::Values(Rating{1, 1}, Rating{2, 2}, Rating{3, 3}, Rating{0, 3},
                                           Rating{7, 3}),
                         [](const auto& info) {
                             // The stored values must stay distinct, because gtest requires a
                             // unique name for each case.
                             return "stored" + std::to_string(info.param.stored);
                         });

TEST_F(LevelSelectTest, EveryResetRereadsTheStoreAndAWonLevelWithoutARatingShowsOneStar) {
    Build();
    // Confirms the starting point, so that the open cell seen later can only come from the reset.
    ASSERT_EQ(View(Cell(3)), Locked());
    Settings::SetMaxLevel(4);
    // The rating comes first and the level second: this gives level 1 two stars. Level 2 is
    // deliberately left without a rating.
    Settings::SetStar(2, 1);
    Settings::SetStar(3, 3);
    game::MainCanvas::Main()->Reset(false);
    EXPECT_EQ(View(Cell(1)), Open(1, 2));
    EXPECT_EQ(View(Cell(2)), Open(2, 1));
    // The fallback of -1 tells a key that was written as 1 from one that is still absent.
    EXPECT_EQ(prefs.GetInt("star2", -1), 1) << "the missing rating is written with its default";
    EXPECT_EQ(View(Cell(3)), Open(3, 3));
    EXPECT_EQ(View(Cell(4)), Open(4, 0));
    EXPECT_EQ(View(Cell(5)), Locked());

    // Level 199 has never been rated, so it takes the one-star default, while 200 is now the
    // highest unlocked level and shows only its number.
    Settings::SetMaxLevel(200);
    game::MainCanvas::Main()->Reset(false);
    EXPECT_EQ(View(Cell(199)), Open(199, 1));
    EXPECT_EQ(View(Cell(200)), Open(200, 0)) << "the last level never shows stars";
}

TEST_F(LevelSelectTest, TappingALockedCellDoesNothing) {
    Build();
    ShowScreen();
    const int clicksBefore = Clicks();
    driver->TapWidget(*Cell(2).node());
    // A full second outlasts the zoom and fade of an open cell, so a delayed reaction would show
    // up in the checks below.
    driver->StepSeconds(1.0);
    EXPECT_FALSE(Cell(2).running);
    EXPECT_EQ(Cell(2).node()->localScale(), kOne);
    EXPECT_FALSE(select->isSelected);
    EXPECT_EQ(Clicks(), clicksBefore);
    EXPECT_EQ(MainState::state, MainState::State::Select);
    EXPECT_TRUE(select->node()->activeSelf());
}

// The parameter is the time scale. Both cases run the same frame counts, which proves that the
// zoom and the fade do not depend on it.
class OpenCellTapTest : public LevelSelectTest, public ::testing::WithParamInterface<float> {};

TEST_P(OpenCellTapTest, ZoomsOnUnscaledTimeThenPlaysTheClickAndStartsThatLevel) {
    prefs.SetInt("maxlevel", 5);
    Build();
    ShowScreen();
    engine::Time::SetTimeScale(GetParam());
    ItemUnit& cell = Cell(3);
    engine::Node& cellNode = *cell.node();
    const int clicksBefore = Clicks();

    driver->TapWidget(cellNode);
    EXPECT_TRUE(select->isSelected);
    EXPECT_TRUE(cell.running);
    EXPECT_EQ(cellNode.localScale(), kOne) << "the first frame shows the cell at rest";

    // Zoom up over 0.08 s: five frames at 60 per second, always short of the full zoom.
    float last = 1.f;
    // Four frames make about 0.067 s, still inside the 0.08 s zoom; the fifth, stepped after the
    // loop, reaches about 0.083 s and completes it.
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        driver->Step();
        const glm::vec3 s = cellNode.localScale();
        EXPECT_EQ(s.x, s.y);
        EXPECT_GT(s.x, last);
        EXPECT_LT(s.x, 1.5f);
        last = s.x;
        // The level is stored only when the zoom ends, together with the click, so neither may
        // appear during these frames.
        EXPECT_NE(prefs.GetInt("level", 0), 3);
        EXPECT_EQ(Clicks(), clicksBefore);
    }
    driver->Step();
    EXPECT_EQ(prefs.GetInt("level", 0), 3);
    EXPECT_EQ(Clicks(), clicksBefore + 1);
    EXPECT_EQ(cellNode.localScale(), cell.scaleZoom) << "the zoom back starts at the top";

    // Zoom back over 0.1 s, under the darkening fade.
    for (int frame = 1; frame <= 5; ++frame) {
        driver->Step();
        EXPECT_LT(cellNode.localScale().x, last);
        last = cellNode.localScale().x;
    }
    // Five frames are about 0.083 s of the 0.1 s zoom back, so the cell is close to rest but not
    // there yet.
    EXPECT_GT(last, 1.f);
    EXPECT_LT(last, 1.2f);

    // The level starts under the full fade, whatever the time scale.
    driver->StepSeconds(0.5);
    EXPECT_EQ(MainState::state, MainState::State::Ingame);
    EXPECT_FALSE(select->node()->activeSelf());
    EXPECT_EQ(game::MainObjControl::Instant()->typeAction->checkType, 3);
    EXPECT_EQ(Clicks(), clicksBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(LevelSelect, OpenCellTapTest, ::testing::Values(1.f, 0.f),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // float is turned into a word.
                             return info.param > 0.f ? std::string("running")
                                                     : std::string("timeScaleZero");
                         });

TEST_F(LevelSelectTest, OnlyTheFirstOfTwoQuickTapsOnOpenCellsStartsItsLevelUntilTheNextReset) {
    prefs.SetInt("maxlevel", 5);
    Build();
    ShowScreen();
    const int clicksBefore = Clicks();
    driver->TapWidget(*Cell(1).node());
    driver->TapWidget(*Cell(2).node());
    // The first tap set isSelected on the screen, which all cells share, so a different open cell
    // is refused too.
    EXPECT_FALSE(Cell(2).running);
    EXPECT_EQ(Cell(2).node()->localScale(), kOne);
    driver->StepSeconds(1.0);
    EXPECT_EQ(prefs.GetInt("level"), 1);
    EXPECT_EQ(Clicks(), clicksBefore + 1);

    // Back home and to the screen again: the choice is cleared and cells answer again,
    // at rest whatever the last tap left behind.
    ShowScreen();
    EXPECT_FALSE(select->isSelected);
    EXPECT_EQ(Cell(1).node()->localScale(), kOne);
    EXPECT_FALSE(Cell(1).running);
    // Uses the cell that was refused before, to show that the block was lifted and not tied to
    // that cell.
    driver->TapWidget(*Cell(2).node());
    driver->StepSeconds(1.0);
    EXPECT_EQ(prefs.GetInt("level"), 2);
    EXPECT_EQ(Clicks(), clicksBefore + 2);
}

struct ScreenShape {
    int width;
    int height;
    // The expected matchWidthOrHeight: 0 follows the width, 1 the height.
    float match;
};

class ScalerMatchTest : public LevelSelectTest,
                        public ::testing::WithParamInterface<ScreenShape> {};

TEST_P(ScalerMatchTest, ResetMatchesTheWidthOnlyOnScreensTallerThanSixteenToNine) {
    Build();
    const ScreenShape& shape = GetParam();
    engine::App::SetScreen({shape.width, shape.height});
    // Starts from a value that no case expects, so the check passes only if the reset really
    // writes the field.
    select->scaler->matchWidthOrHeight = 0.5f;
    select->ReSet();
    EXPECT_EQ(select->scaler->matchWidthOrHeight, shape.match);
}

// The pairs sit right at the limit: 540 by 960 is exactly 16:9 and gives 1, while one more pixel
// of height gives 0.
INSTANTIATE_TEST_SUITE_P(LevelSelect, ScalerMatchTest,
                         ::testing::Values(ScreenShape{1080, 2160, 0.f}, ScreenShape{540, 961, 0.f},
                                           ScreenShape{1080, 1920, 1.f}, ScreenShape{540, 960, 1.f},
                                           ScreenShape{1920, 1080, 1.f}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(LevelSelectTest, ScreenButtonZoomsClicksAndStaysLockedUntilScaledTimeHasRun) {
    Build();
    ShowScreen();
    engine::Node& button = *backButton->node();
    const int clicksBefore = Clicks();
    engine::Time::SetTimeScale(0.f);

    driver->TapWidget(button);
    EXPECT_TRUE(backButton->running);
    EXPECT_EQ(button.localScale(), kOne);
    // Five frames are about 0.083 s, short of the 0.1 s zoom; the sixth, stepped next, completes
    // it and brings the click.
    driver->Step(5);
    EXPECT_GT(button.localScale().x, 1.f);
    EXPECT_EQ(Clicks(), clicksBefore) << "the click follows the 0.1 s zoom up";
    driver->Step();
    EXPECT_EQ(Clicks(), clicksBefore + 1);
    EXPECT_EQ(button.localScale(), backButton->scaleZoom);

    // The zoom back runs on unscaled time; the lock after it waits for scaled time.
    driver->StepSeconds(1.0);
    EXPECT_LT(button.localScale().x, 1.1f);
    // A whole second has passed in real frames but none in scaled time, so the button is still
    // locked.
    EXPECT_TRUE(backButton->running);
    driver->TapWidget(button);
    driver->StepSeconds(0.5);
    EXPECT_EQ(Clicks(), clicksBefore + 1) << "a tap while locked is ignored";

    engine::Time::SetTimeScale(1.f);
    driver->StepSeconds(0.35);
    EXPECT_FALSE(backButton->running);
    driver->TapWidget(button);
    // Long enough for the zoom up and its click, yet short enough that the button is still running
    // when it is hidden below.
    driver->StepSeconds(0.2);
    EXPECT_EQ(Clicks(), clicksBefore + 2);

    // Hidden in the middle of a click, it comes back at rest and unlocked.
    ASSERT_TRUE(backButton->running);
    // No frame is stepped between hiding, showing and the checks, so the button must be put right
    // by the switch itself and not by a later update.
    select->SetActive(false);
    select->SetActive(true);
    EXPECT_FALSE(backButton->running);
    EXPECT_EQ(button.localScale(), kOne);
}

}  // namespace
