// The real scene's screens on a phone, a tall phone and upright tablets up to the widest view
// the window's letterbox leaves, headless: every button of every screen is on screen, clear
// of its neighbours and of the ad strip, and reachable by a tap at its centre; the in-game
// panel and the ad strip leave the board, the timer bar and the level label in view; the
// play button, tapped where it shows, leads to the level selection; the shade behind each
// card is the one that reaches over the whole window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/bar.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Picking.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/App.h"
#include "engine/services/Random.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/tasks/Time.h"
#include "engine/ui/Letterbox.h"
#include "engine/ui/WidgetLayout.h"
#include "engine/ui/WindowVeil.h"
#include "flow/FaderControl.h"
#include "flow/InGameScript.h"
#include "flow/ItemUnit.h"
#include "flow/LostScript.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/PauseScript.h"
#include "flow/SelectLevelClickButton.h"
#include "flow/SelectLevelScript.h"
#include "flow/Settings.h"
#include "flow/StartGameScript.h"
#include "flow/WinScript.h"
#include "platform/headless/HeadlessDriver.h"
#include "presentation/Boxlet.h"
#include "scene/GameScene.h"
#include "scene/ScreenTuning.h"
#include "scene/Tuning.h"
#include "tests/GameWorld.h"
#include "widgets/OnClickCanvasButton.h"
#include "widgets/PagedScroll.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::WidgetLayout;
using game::MainState;

// One test parameter, in pixels. Each TEST_P body below runs once per size, every time on a
// freshly built scene.
struct ScreenSize {
    int width;
    int height;
};

// Turns a parameter into the suffix of the test's name, as in "540x960". gtest takes letters,
// digits and underscores there and wants each name unique, so the same size must not stand twice
// in the list.
std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// Climbs the parent links from n until it meets the ancestor or runs out of parents. A node counts
// as under itself, so a caller that wants descendants alone has to leave the panel out itself; a
// null n gives false.
bool IsUnder(const Node* n, const Node& ancestor) {
    for (; n; n = n->parent()) {
        if (n == &ancestor) return true;
    }
    return false;
}

// Depth-first search, a parent before its children, giving the first node of that name or null. If
// two nodes share a name, the earlier one in tree order hides the other. Whether a node is active
// plays no part, so a closed card is found too.
Node* Named(Node& under, const std::string& name) {
    if (under.name() == name) return &under;
    for (std::size_t i = 0; i < under.childCount(); ++i) {
        if (Node* n = Named(under.child(i), name)) return n;
    }
    return nullptr;
}

// Half a pixel of slack for float rounding; touching edges do not overlap.
constexpr float kSlack = 0.5f;

// True when the rectangles share more than the slack on both axes. With a ending at x = 100, a b
// that starts at 99.5 is still apart (99.5 + 0.5 is not below 100), while one that starts at 99
// overlaps.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
           a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}

// Edges count as inside and there is no slack here, unlike in Overlap.
bool Inside(glm::vec2 p, const Rect& r) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

std::string Describe(const Rect& r) {
    // Not a literal + a temporary: g++ 12 at -O3 misreads that as an overlapping copy.
    return std::string(1, '(').append(std::to_string(r.x)) + ", " + std::to_string(r.y) + ", " +
           std::to_string(r.width) + " x " + std::to_string(r.height) + ")";
}

// Holds one real scene at the parameter's size. SetUp leaves it on the home screen with the banner
// due; the helpers then open screens, step time and measure. Positions are those of the moment
// they are asked for, so anything measured before a step or tap has to be measured again after it.
class ScreensLayoutTest : public ::testing::TestWithParam<ScreenSize> {
  protected:
    // Members are destroyed in reverse order of declaration, so this one has to stay above the
    // scene and the driver.
    game::test::GameWorld world{21};  // first: outlives the scene
    // Optional so that SetUp can create the scene after the screen size is set, and TearDown can
    // end it at a chosen moment.
    std::optional<engine::Scene> scene;
    std::optional<engine::HeadlessDriver> driver;
    // Not owned: this and canvasNode point into the scene and are good from SetUp until TearDown
    // resets it.
    game::MainCanvas* canvas = nullptr;
    Node* canvasNode = nullptr;

    void SetUp() override {
        // The size is set before the scene is built, so that building, awakening and the first
        // steps all run with the size under test.
        engine::App::SetScreen({GetParam().width, GetParam().height});
        scene.emplace();
        game::GameScene::Build(*scene);
        scene->Awaken();
        driver.emplace(*scene);
        canvasNode = scene->root().FindChild("Canvas");
        canvas = game::MainCanvas::Main();
        // Scene start, then long enough for the first banner to arrive.
        driver->StepSeconds(1.5);
    }

    void TearDown() override {
        // The driver was constructed on the scene, so it goes first.
        driver.reset();
        scene.reset();
    }

    // The whole screen in the pixel space of the widgets' ScreenBounds: origin at a corner, y
    // growing downward, so a rectangle's lower edge is y + height.
    Rect ScreenRect() const {
        return {0.f, 0.f, static_cast<float>(GetParam().width),
                static_cast<float>(GetParam().height)};
    }

    // Builds a new snapshot of the widgets on each call. A layout taken before a tap or a step
    // does not tell where things are afterwards.
    WidgetLayout Layout() {
        WidgetLayout layout;
        layout.Build(scene->root());
        return layout;
    }

    // Every tap button laid out under `panel`.
    static std::vector<const WidgetLayout::Widget*> Buttons(const WidgetLayout& layout,
                                                            const Node& panel) {
        // The pointers lead into the layout's own widget list, so the layout must outlive the
        // result. That is why callers keep it in a named variable instead of passing a temporary.
        std::vector<const WidgetLayout::Widget*> found;
        for (const WidgetLayout::Widget& w : layout.widgets()) {
            const bool button = w.node->GetComponent<game::OnClickCanvasButton>() ||
                                w.node->GetComponent<game::SelectLevelClickButton>();
            if (button && IsUnder(w.node, panel)) {
                found.push_back(&w);
            }
        }
        return found;
    }

    // The screen's buttons as the player meets them: all of them there, each wholly on
    // screen, none over another, and each the thing a tap at its centre reaches.
    void ExpectButtonsWellPlaced(const std::string& screen, const Node& panel,
                                 std::size_t expected) {
        SCOPED_TRACE(screen);
        const WidgetLayout layout = Layout();
        const std::vector<const WidgetLayout::Widget*> buttons = Buttons(layout, panel);
        // The count comes first: a button missing from the layout would otherwise pass unnoticed,
        // since the loops below test just the ones found. A failed ASSERT leaves this helper, not
        // the test that called it, so the screens after it are still examined.
        ASSERT_EQ(buttons.size(), expected);
        const Rect screenRect = ScreenRect();
        const engine::AdsSdk::Placeholder strip = engine::AdsSdk::BannerPlaceholder();
        ASSERT_TRUE(strip.visible) << "no ad strip to keep clear of";
        for (const WidgetLayout::Widget* b : buttons) {
            const Rect r = b->ScreenBounds();
            const std::string name = b->node->name() + " " + Describe(r);
            EXPECT_FALSE(Overlap(r, strip.rect)) << name << " is under the ad strip";
            EXPECT_GE(r.x, -kSlack) << name;
            EXPECT_GE(r.y, -kSlack) << name;
            EXPECT_LE(r.x + r.width, screenRect.width + kSlack) << name;
            EXPECT_LE(r.y + r.height, screenRect.height + kSlack) << name;
            // The hit has to be the button's own node. Another widget lying over its centre fails
            // here even if the overlap test between buttons finds nothing, because that test does
            // not look at other kinds of widget.
            EXPECT_EQ(layout.HitTest(b->ScreenCenter()), b->node) << name << " is covered";
        }
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // Starting at i + 1 takes each pair once and no button against itself: five buttons
            // make ten pairs.
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                EXPECT_FALSE(Overlap(buttons[i]->ScreenBounds(), buttons[j]->ScreenBounds()))
                    << buttons[i]->node->name() << " overlaps " << buttons[j]->node->name();
            }
        }
    }

    // The node a screen's script sits on is the root of that screen's widgets.
    Node& Panel(const engine::Component& screen) const { return *screen.node(); }

    // Starts the stored level the way continue does and waits until its tiles are in.
    void PlayLevel(int level) {
        // The level is stored before the reset, because the reset starts whatever level is stored.
        game::Settings::SetLevel(level);
        canvas->Reset(true);
        MainState::state = MainState::State::Ingame;
        // Stops at the first step on which buttons are allowed. The bound of 60 * 30 = 1800 steps
        // makes a level whose tiles never finish arriving fail at the next line instead of hanging
        // the run.
        for (int i = 0; i < 60 * 30 && !MainState::allowButton; ++i) driver->Step();
        ASSERT_TRUE(MainState::allowButton);
        driver->StepSeconds(1.0);  // the last tiles settle after the gate opens
    }

    // The interstitial card that came up at the end of a level: its close mark shows on
    // screen beside the card, and a tap on it closes the card.
    void CloseAdCard() {
        // The card is looked up by name whether or not it is showing, so the activity check that
        // follows is what proves that an ad came up.
        Node& card = *Named(*canvasNode, "AdCard");
        ASSERT_TRUE(card.activeInHierarchy()) << "no interstitial came up";
        const std::optional<WidgetLayout::Widget> face = WidgetLayout::Locate(*Named(card, "Face"));
        const std::optional<WidgetLayout::Widget> mark =
            WidgetLayout::Locate(*Named(card, "Close"));
        ASSERT_TRUE(face && mark);
        const Rect r = mark->ScreenBounds();
        // Two opposite corners are enough: if both lie within the upright screen rectangle, so
        // does everything between them.
        EXPECT_TRUE(Inside({r.x, r.y}, ScreenRect()) &&
                    Inside({r.x + r.width, r.y + r.height}, ScreenRect()))
            << "close mark " << Describe(r);
        EXPECT_FALSE(Inside(mark->ScreenCenter(), face->ScreenBounds()))
            << "a tap there clicks the ad";
        driver->TapScreen(mark->ScreenCenter());
        driver->StepSeconds(0.5);
        EXPECT_FALSE(card.activeInHierarchy()) << "the tap left the card up";
    }

    // The selection as a player opens it: from home, by its play button.
    void OpenSelection(int maxLevel) {
        // The unlocked level has to be stored before the selection opens, as it decides the page
        // shown. The reset goes back to the home screen first, so this can be called again while
        // the selection is open. The second of stepping lets the fade finish, since the screen
        // does not change at the tap itself.
        game::Settings::SetMaxLevel(maxLevel);
        canvas->Reset(false);
        driver->TapScreen(*driver->ScreenPointOf(Pressable("PlayButton")));
        driver->StepSeconds(1.0);
    }

    // Finds any node under the canvas by name; the planks "Header" and "Footer" are fetched with
    // it as well as buttons. It uses EXPECT because gtest's ASSERT macros work only in functions
    // that return void.
    Node& Pressable(const std::string& name) const {
        Node* n = Named(*canvasNode, name);
        EXPECT_NE(n, nullptr) << name;
        return *n;
    }

    // A tap at the widget's centre lands on the screen and reaches the widget itself.
    bool Reachable(Node& widget) {
        // A widget without a screen point counts as unreachable, and the order of the conditions
        // keeps the empty optional from being read. The layout is built anew, so the answer fits
        // the scroll position of the moment.
        const std::optional<glm::vec2> at = driver->ScreenPointOf(widget);
        return at && Inside(*at, ScreenRect()) && Layout().HitTest(*at) == &widget;
    }

    // Where the board's tiles are drawn, in screen pixels.
    Rect BoardRect() {
        // Projects the box collider of every active tile to the screen and takes the smallest
        // rectangle around all the points.
        const engine::Camera& camera = *engine::Picking::FirstCamera(scene->root());
        // Starting values beyond any real pixel, so the first point replaces both. With no tile
        // found they stay as they are and the width comes out negative, which the caller's check
        // for a width above zero catches.
        glm::vec2 lo(1e9f), hi(-1e9f);
        // A std::function rather than a plain lambda, because the walk calls itself by name for
        // the children.
        std::function<void(Node&)> walk = [&](Node& n) {
            const engine::BoxCollider* box = n.GetComponent<engine::BoxCollider>();
            if (box && n.GetComponent<game::Boxlet>() && n.activeInHierarchy()) {
                const glm::mat4 m = n.WorldMatrix();
                for (int k = 0; k < 8; ++k) {
                    // The three low bits of k choose the side on x, y and z. For k = 5, binary
                    // 101, the corner is half a size to the plus side on x and z and to the minus
                    // side on y. All eight are taken since a tilted or perspective view can put
                    // any of them outermost.
                    const glm::vec3 corner =
                        box->center + box->size * glm::vec3(k & 1 ? 0.5f : -0.5f,
                                                            k & 2 ? 0.5f : -0.5f,
                                                            k & 4 ? 0.5f : -0.5f);
                    const glm::vec2 p = engine::Picking::WorldToScreen(
                        camera, glm::vec3(m * glm::vec4(corner, 1.f)), engine::App::screenSize());
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
            }
            for (std::size_t i = 0; i < n.childCount(); ++i) walk(n.child(i));
        };
        walk(scene->root());
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    // Uses the same camera and screen size as BoardRect, so its points can be compared with the
    // board and with widget bounds.
    glm::vec2 OnScreen(glm::vec3 world) {
        return engine::Picking::WorldToScreen(*engine::Picking::FirstCamera(scene->root()), world,
                                              engine::App::screenSize());
    }
};

// Goes through the screens in one scene, in the order home, selection, play, pause, win, lose.
// Most are opened by calling their scripts directly, so a failure here speaks of placement and not
// of how the player gets there. The last argument of each check is the number of buttons that
// screen must show.
TEST_P(ScreensLayoutTest, EveryButtonOfEveryScreenIsOnScreenClearOfTheOthersAndReachable) {
    ExpectButtonsWellPlaced("home", Panel(*canvas->startGameScript), 5);

    canvas->startGameScript->MidleToSelect();
    driver->Step();
    ExpectButtonsWellPlaced("level selection", Panel(*canvas->selectLevelScript), 3);
    // Closes the selection before a level starts, so that its widgets do not lie among those of
    // the in-game panel.
    canvas->Reset(false);

    PlayLevel(1);
    ExpectButtonsWellPlaced("in-game panel", Panel(*canvas->inGameScript), 6);

    canvas->pauseScript->Midle();
    driver->Step();
    ExpectButtonsWellPlaced("pause", Panel(*canvas->pauseScript), 3);
    // The pause card must be gone before the win card is examined, or its buttons could cover the
    // others.
    canvas->pauseScript->MidleUnPause();

    canvas->winScript->GameWin(3);
    driver->StepSeconds(0.5);
    // The ad has to be closed before the result card is examined: while it is up, taps at the
    // card's buttons would not reach them.
    CloseAdCard();
    driver->StepSeconds(2.5);  // the slide and the stars
    ExpectButtonsWellPlaced("win", Panel(*canvas->winScript), 2);

    PlayLevel(2);
    canvas->lostScript->GameOver();
    driver->StepSeconds(0.5);
    CloseAdCard();
    driver->StepSeconds(1.0);
    ExpectButtonsWellPlaced("lose", Panel(*canvas->lostScript), 2);
}

// A letterboxed window's bars take the veil of whatever card is up, and nothing else.
TEST_P(ScreensLayoutTest, EveryCardsShadeReachesOverTheWholeWindowAndNoOtherScreenShadesIt) {
    namespace t = game::tuning;
    // Measures the veil from a new layout at each call and compares red, green, blue and alpha one
    // by one. The small tolerance is for rounding where two shades are blended.
    const auto expectVeil = [this](const std::string& screen, glm::vec4 want) {
        const glm::vec4 veil = engine::WindowVeil::Of(Layout());
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(veil[i], want[i], 1e-4f) << screen << " [" << i << "]";
    };
    // Fully transparent: with no card up, the bars get no shade.
    const glm::vec4 none(0.f);
    expectVeil("home", none);
    PlayLevel(1);
    expectVeil("in play", none);

    canvas->pauseScript->Midle();
    driver->Step();
    expectVeil("pause", t::kDimColor);
    canvas->pauseScript->MidleUnPause();
    driver->Step();
    expectVeil("play again", none);

    // The ad card comes over the result card: its shade over the card's.
    const float a = t::kAdDimColor.w, b = t::kDimColor.w;
    // Opacity of one shade laid over another: the upper one hides a, and the lower one adds its b
    // on the part that still shows through. With a = 0.5 and b = 0.6, for example, that is 0.5 +
    // 0.6 * 0.5 = 0.8.
    const float both = a + b * (1.f - a);
    // Each colour is weighted by the share it contributes, then divided by the joint opacity,
    // since the result carries its alpha separately. In the same example the weights are 0.5 and
    // 0.3 of 0.8, so the ad's colour counts for 0.625 and the card's for 0.375.
    const glm::vec4 adOverCard(
        (glm::vec3(t::kAdDimColor) * a + glm::vec3(t::kDimColor) * b * (1.f - a)) / both, both);
    canvas->winScript->GameWin(3);
    driver->StepSeconds(0.5);
    expectVeil("ad card over the win card", adOverCard);
    CloseAdCard();
    driver->StepSeconds(2.5);
    // With the ad closed the shade must fall back to the card's own, which shows that the ad's
    // part does not linger.
    expectVeil("win", t::kDimColor);

    PlayLevel(2);
    canvas->lostScript->GameOver();
    driver->StepSeconds(0.5);
    expectVeil("ad card over the lose card", adOverCard);
    CloseAdCard();
    driver->StepSeconds(1.0);
    expectVeil("lose", t::kDimColor);
}

TEST_P(ScreensLayoutTest, InGamePanelLeavesTheBoardTheTimerBarAndTheLevelLabelInView) {
    PlayLevel(1);
    const Rect board = BoardRect();
    // Without any tile the rectangle is inside out and the checks below would mean nothing.
    ASSERT_GT(board.width, 0.f);
    EXPECT_TRUE(Inside({board.x, board.y}, ScreenRect())) << Describe(board);
    EXPECT_TRUE(Inside({board.x + board.width, board.y + board.height}, ScreenRect()))
        << Describe(board);
    const engine::AdsSdk::Placeholder strip = engine::AdsSdk::BannerPlaceholder();
    ASSERT_TRUE(strip.visible);
    EXPECT_FALSE(Overlap(board, strip.rect))
        << "the ad strip " << Describe(strip.rect) << " covers tiles of " << Describe(board);

    game::MainObjControl& root = *game::MainObjControl::Instant();
    Node& barNode = *root.barScript->node();
    const glm::vec2 barLeft = OnScreen(barNode.position());
    // The far end is a point on the bar's own x axis, so it goes through the world matrix, which
    // brings in the node's position, rotation and scale.
    const glm::vec2 barRight = OnScreen(
        glm::vec3(barNode.WorldMatrix() * glm::vec4(game::tuning::kTimerBarLength, 0.f, 0.f, 1.f)));
    const glm::vec2 label = OnScreen(root.levelText->node()->position());

    const WidgetLayout layout = Layout();
    const Node& panel = Panel(*canvas->inGameScript);
    int widgets = 0;
    for (const WidgetLayout::Widget& w : layout.widgets()) {
        // IsUnder counts the panel as under itself, so it is left out by hand; what matters is the
        // widgets placed in it. Here they are all looked at, not just the buttons.
        if (!IsUnder(w.node, panel) || w.node == &panel) continue;
        ++widgets;
        const Rect r = w.ScreenBounds();
        const std::string name = w.node->name() + " " + Describe(r);
        EXPECT_FALSE(Overlap(r, board)) << name << " covers the board " << Describe(board);
        for (const glm::vec2 p : {barLeft, barRight, label}) {
            // The bar and the label are tested as points: the bar's two ends and the label's
            // origin.
            EXPECT_FALSE(Inside(p, r)) << name << " covers (" << p.x << ", " << p.y << ")";
        }
    }
    // The panel has six buttons, so more than six means that the loop also met its other widgets
    // and did not pass for want of anything to test.
    EXPECT_GT(widgets, 6);
}

TEST_P(ScreensLayoutTest, PlayButtonTappedWhereItShowsLeadsThroughTheFadeToTheSelection) {
    Node& play = Pressable("PlayButton");
    const std::optional<glm::vec2> at = driver->ScreenPointOf(play);
    ASSERT_TRUE(at);
    // The tap reports the node it reached, so this fails if something else lies over the button.
    EXPECT_EQ(driver->TapScreen(*at), &play);
    EXPECT_EQ(MainState::state, MainState::State::Home) << "the change waits for the fade";
    driver->StepSeconds(1.0);
    EXPECT_EQ(MainState::state, MainState::State::Select);
    EXPECT_TRUE(canvas->selectLevelScript->node()->activeInHierarchy());
    EXPECT_FALSE(canvas->startGameScript->node()->activeInHierarchy());
    // A fader image left enabled would still lie over the new screen.
    EXPECT_FALSE(canvas->faderScript->image->enabled()) << "the fade has cleared";

    // The first page shows level one where a tap reaches it.
    EXPECT_TRUE(Reachable(*canvas->selectLevelScript->listUnit.front()->node()));
}

TEST_P(ScreensLayoutTest, SelectionOpensAtThePageOfTheHighestUnlockedLevelAndPagesByWholePages) {
    OpenSelection(57);
    ASSERT_EQ(MainState::state, MainState::State::Select);
    const std::vector<game::ItemUnit*>& cells = canvas->selectLevelScript->listUnit;
    const auto reachable = [&](int level) {
        // Levels count from 1, the list from 0.
        return Reachable(*cells[static_cast<std::size_t>(level - 1)]->node());
    };
    EXPECT_TRUE(reachable(57)) << "the highest unlocked level is on the first page shown";
    // Shows that the selection really opened further on; if level 1 were in view too, the paging
    // below would prove nothing.
    EXPECT_FALSE(reachable(1));

    // Back to the first page, one page at a time; a tap on the up arrow there stays put.
    Node& up = Pressable("PageUpButton");
    // Stops as soon as level 1 is in view; the cap keeps a list that does not move from looping
    // forever. The 0.6 s after each tap lets the slide come to rest before anything is measured.
    for (int i = 0; i < 12 && !reachable(1); ++i) {
        driver->TapScreen(*driver->ScreenPointOf(up));
        driver->StepSeconds(0.6);
    }
    ASSERT_TRUE(reachable(1));
    const glm::vec2 top = canvas->selectLevelScript->rec->anchoredPosition;
    EXPECT_EQ(top, game::SelectLevelScript::kStartPosition);
    driver->TapScreen(*driver->ScreenPointOf(up));
    driver->StepSeconds(0.6);
    // Compared exactly: the list has to rest on the very same position, not near it.
    EXPECT_EQ(canvas->selectLevelScript->rec->anchoredPosition, top);

    // The footer names the page and dims the arrow with no page past it.
    const game::PagedScroll& pager =
        *Named(*canvasNode, "Viewport")->GetComponent<game::PagedScroll>();
    // With at least three pages the second has one on either side, so its up arrow must be
    // undimmed when the test gets there.
    ASSERT_GT(pager.Pages(), 2);
    const std::string pages = " / " + std::to_string(pager.Pages());
    const engine::Text& pageLabel = *Named(*canvasNode, "Page")->GetComponent<engine::Text>();
    const auto arrowAlpha = [&](const char* name) {
        return Named(*canvasNode, name)->GetComponent<engine::Image>()->color.w;
    };
    EXPECT_EQ(pageLabel.text, "1" + pages);
    EXPECT_LT(arrowAlpha("PageUpButton"), 1.f);
    EXPECT_EQ(arrowAlpha("PageDownButton"), 1.f);

    // The next page starts with the first level the first page did not show whole.
    int firstHidden = 1;
    while (firstHidden <= 200 && reachable(firstHidden)) ++firstHidden;
    // At least the first row of five has to be in view, or the step to the next page would start
    // from nothing.
    ASSERT_GT(firstHidden, 5);
    // If level 26 is the first one hidden, 25 are shown, which is five whole rows; a first hidden
    // level of 28 would mean a row broken off after its second cell.
    EXPECT_EQ((firstHidden - 1) % 5, 0) << "a page holds whole rows";
    driver->TapScreen(*driver->ScreenPointOf(Pressable("PageDownButton")));
    driver->StepSeconds(0.6);
    EXPECT_TRUE(reachable(firstHidden));
    // The last level of the first page must be gone, so that pages neither repeat a row nor skip
    // one.
    EXPECT_FALSE(reachable(firstHidden - 1));
    EXPECT_EQ(pageLabel.text, "2" + pages);
    EXPECT_EQ(arrowAlpha("PageUpButton"), 1.f);
}

TEST_P(ScreensLayoutTest, OnTheLastPageOnlyTheDownArrowIsDimmedAndATapOnItStaysPut) {
    // Level 200 is the last cell of the list, so the selection opens at its end.
    OpenSelection(200);
    ASSERT_EQ(MainState::state, MainState::State::Select);
    const game::PagedScroll& pager =
        *Named(*canvasNode, "Viewport")->GetComponent<game::PagedScroll>();
    const engine::Text& pageLabel = *Named(*canvasNode, "Page")->GetComponent<engine::Text>();
    const auto arrowAlpha = [&](const char* name) {
        return Named(*canvasNode, name)->GetComponent<engine::Image>()->color.w;
    };
    const std::string last = std::to_string(pager.Pages());
    ASSERT_GT(pager.Pages(), 1);
    // Page() counts from 0 while the label counts from 1: with four pages the index is 3 and the
    // label reads "4 / 4".
    EXPECT_EQ(pager.Page(), pager.Pages() - 1);
    EXPECT_EQ(pageLabel.text, last + " / " + last);
    EXPECT_LT(arrowAlpha("PageDownButton"), 1.f);
    EXPECT_EQ(arrowAlpha("PageUpButton"), 1.f);
    EXPECT_TRUE(Reachable(*canvas->selectLevelScript->listUnit.back()->node()));

    const glm::vec2 shown = canvas->selectLevelScript->rec->anchoredPosition;
    driver->TapScreen(*driver->ScreenPointOf(Pressable("PageDownButton")));
    driver->StepSeconds(0.6);
    EXPECT_EQ(canvas->selectLevelScript->rec->anchoredPosition, shown);
    EXPECT_EQ(pageLabel.text, last + " / " + last);
}

// Guards the border between two pages. With 30 cells a page, level 30 belongs to page index 0, as
// (30 - 1) / 30 gives; plain 30 / 30 would open one page too far.
TEST_P(ScreensLayoutTest, WhenTheHighestOpenLevelIsAPagesLastCellTheSelectionOpensOnThatPage) {
    // Opened once just to read the page size, which depends on how many rows fit this screen.
    OpenSelection(1);
    const game::PagedScroll& pager =
        *Named(*canvasNode, "Viewport")->GetComponent<game::PagedScroll>();
    const int perPage = pager.RowsPerPage() * game::tuning::kSelectColumns;
    // A third page makes sure that a level after the second page's last cell exists to be looked
    // up below.
    ASSERT_GT(pager.Pages(), 2);
    const std::vector<game::ItemUnit*>& cells = canvas->selectLevelScript->listUnit;
    const auto reachable = [&](int level) {
        return Reachable(*cells[static_cast<std::size_t>(level - 1)]->node());
    };
    for (const int page : {1, 2}) {
        const int level = page * perPage;
        SCOPED_TRACE("level " + std::to_string(level));
        OpenSelection(level);
        ASSERT_EQ(MainState::state, MainState::State::Select);
        EXPECT_EQ(pager.Page(), page - 1);
        EXPECT_TRUE(reachable(level));
        EXPECT_FALSE(reachable(level + 1)) << "the next page's first cell";
        EXPECT_TRUE(reachable(level - perPage + 1)) << "the page's first cell";
    }
}

TEST_P(ScreensLayoutTest, EveryPageOfTheSelectionShowsWholeCellsOnlyAndNothingOverThePlanks) {
    OpenSelection(200);
    ASSERT_EQ(MainState::state, MainState::State::Select);
    const game::SelectLevelScript& select = *canvas->selectLevelScript;
    const std::optional<WidgetLayout::Widget> header = WidgetLayout::Locate(Pressable("Header"));
    const std::optional<WidgetLayout::Widget> footer = WidgetLayout::Locate(Pressable("Footer"));
    ASSERT_TRUE(header && footer);
    // y grows downward, so the list's room runs from the header's lower edge to the footer's upper
    // edge.
    const float top = header->ScreenBounds().y + header->ScreenBounds().height;
    const float bottom = footer->ScreenBounds().y;

    // From the last page back to the first: each cell is drawn whole or not at all, and
    // only between the planks.
    for (int page = 0; page < 8; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        // Taken anew each round, as the tap at the end of the round moves every cell.
        const WidgetLayout layout = Layout();
        int whole = 0;
        for (const game::ItemUnit* cell : select.listUnit) {
            const WidgetLayout::Widget* w = layout.Find(cell->node());
            ASSERT_NE(w, nullptr);
            const Rect r = w->ScreenBounds();
            ASSERT_TRUE(w->clipped) << "the list is not cut to its view";
            const float shownTop = std::max(r.y, w->clip.y);
            const float shownBottom = std::min(r.y + r.height, w->clip.y + w->clip.height);
            // The visible height is what the cell and the clip have in common. A cell from 180 to
            // 260 under a clip starting at 200 shows 60 of its 80 pixels and fails below; one from
            // 100 to 160 gives -40, which is raised to 0 and counts as hidden.
            const float shown = std::max(0.f, shownBottom - shownTop);
            const std::string name = "level " + std::to_string(cell->index) + " " + Describe(r);
            EXPECT_TRUE(shown <= kSlack || shown >= r.height - kSlack)
                << name << " shows cut off, " << shown << " px of it";
            if (shown > kSlack) {
                ++whole;
                EXPECT_GE(shownTop, top - kSlack) << name << " shows over the header";
                EXPECT_LE(shownBottom, bottom + kSlack) << name << " shows over the footer";
            } else {
                // Clipping has to apply to taps as well as to drawing, or a tap on a plank could
                // start a level behind it.
                EXPECT_NE(layout.HitTest(w->ScreenCenter()), cell->node())
                    << name << " is hidden but takes taps";
            }
        }
        // Needed beside the next check, which an empty page would pass because 0 % 5 is 0.
        EXPECT_GT(whole, 0);
        EXPECT_EQ(whole % 5, 0) << "a page shows whole rows";
        driver->TapScreen(*driver->ScreenPointOf(Pressable("PageUpButton")));
        driver->StepSeconds(0.6);
    }
}

TEST_P(ScreensLayoutTest, AFingerDragsTheGridAPageAtATimeWithoutStartingALevel) {
    OpenSelection(57);
    ASSERT_EQ(MainState::state, MainState::State::Select);
    game::SelectLevelScript& select = *canvas->selectLevelScript;
    // Gives the cell's place at the moment of the call. It goes stale once the list moves, so each
    // gesture asks for it again.
    const auto cellAt = [&](int level) {
        return *driver->ScreenPointOf(
            *select.listUnit[static_cast<std::size_t>(level - 1)]->node());
    };
    const auto reachable = [&](int level) {
        return Reachable(*select.listUnit[static_cast<std::size_t>(level - 1)]->node());
    };
    const glm::vec2 shown = select.rec->anchoredPosition;
    ASSERT_TRUE(reachable(57));
    const float screenHeight = static_cast<float>(GetParam().height);

    // A short push down from an open cell: the rows follow the finger, then slide back.
    const glm::vec2 from = cellAt(57);
    driver->PressScreen(from);
    driver->DragScreen(from + glm::vec2(0.f, 0.05f * screenHeight));
    // The two axes run opposite ways: a finger going down raises the screen y and lowers the
    // anchored y.
    EXPECT_LT(select.rec->anchoredPosition.y, shown.y) << "the rows follow the finger down";
    driver->ReleaseScreen(from + glm::vec2(0.f, 0.05f * screenHeight));
    driver->StepSeconds(0.6);
    // A push of 5 % of the screen height is too short to turn the page, so the list must come back
    // to exactly where it rested.
    EXPECT_EQ(select.rec->anchoredPosition, shown);
    EXPECT_FALSE(select.isSelected) << "a drag is not a tap on the cell it began on";
    EXPECT_EQ(MainState::state, MainState::State::Select);

    // A long drag up, begun on a locked cell, brings the next page, the one the arrow
    // brings.
    const game::PagedScroll& pager =
        *Named(*canvasNode, "Viewport")->GetComponent<game::PagedScroll>();
    const int page = pager.Page();
    // With five cells to a row, 57 and 58 both stand in the row from 56 to 60, so the locked cell
    // is in view on the page that is open.
    const glm::vec2 locked = cellAt(58);
    driver->PressScreen(locked);
    driver->DragScreen(locked - glm::vec2(0.f, 0.15f * screenHeight));
    // The finger goes on from 15 % to 20 % of the height between the last drag and the release,
    // and the list must still move by one page, not more.
    driver->ReleaseScreen(locked - glm::vec2(0.f, 0.2f * screenHeight));
    driver->StepSeconds(0.6);
    EXPECT_EQ(pager.Page(), page + 1);
    EXPECT_FALSE(reachable(57));
    // Kept to compare with the arrows: one page up and one down again must rest on the same
    // position as the drag did.
    const glm::vec2 dragged = select.rec->anchoredPosition;
    driver->TapScreen(*driver->ScreenPointOf(Pressable("PageUpButton")));
    driver->StepSeconds(0.6);
    driver->TapScreen(*driver->ScreenPointOf(Pressable("PageDownButton")));
    driver->StepSeconds(0.6);
    EXPECT_EQ(select.rec->anchoredPosition, dragged);

    // A tap still starts a level: the highest open one, back a page.
    driver->TapScreen(*driver->ScreenPointOf(Pressable("PageUpButton")));
    driver->StepSeconds(0.6);
    ASSERT_TRUE(reachable(57));
    driver->TapScreen(cellAt(57));
    // The counterpart of the check after the short push: the same flag does turn true for a real
    // tap, and at once, without a step.
    EXPECT_TRUE(select.isSelected);
}

// The last sizes: the smallest window, whose view is as large, and the widest view the
// letterbox leaves in a wide window.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreensLayoutTest,
    ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 2160}, ScreenSize{1536, 2048},
                      ScreenSize{768, 1024}, ScreenSize{820, 1180},
                      ScreenSize{engine::Letterbox::kSmallestWidth,
                                 engine::Letterbox::kSmallestHeight},
                      ScreenSize{engine::Letterbox::Fit({2000, 1000}).size.x, 1000}),
    SizeName);

// Why the letterbox stops where it does: in the widest view it leaves, the ad strip (15 % of
// the width tall) stays clear of the selection's page arrows; a few pixels wider, it reaches
// them.
TEST(ScreensLayoutLimit, TheAdStripReachesThePageArrowsJustPastTheWidestViewTheLetterboxLeaves) {
    // The size left by a 2000 x 1000 window, the same one that closes the parameter list above.
    const glm::ivec2 widest = engine::Letterbox::Fit({2000, 1000}).size;
    // Both sides of the limit are tried. Eight pixels more width make a strip of 15 % of the width
    // 1.2 pixels taller, which is more than the half pixel that Overlap forgives.
    for (const auto& [width, clear] : {std::pair{widest.x, true}, std::pair{widest.x + 8, false}}) {
        SCOPED_TRACE(std::to_string(width) + "x1000");
        // A new world and scene for each width, so nothing carries over from the first pass;
        // declared first so that it is destroyed last.
        game::test::GameWorld world{21};
        engine::App::SetScreen({width, 1000});
        engine::Scene scene;
        game::GameScene::Build(scene);
        scene.Awaken();
        engine::HeadlessDriver driver(scene);
        driver.StepSeconds(1.5);
        Node& canvasNode = *scene.root().FindChild("Canvas");
        driver.TapScreen(*driver.ScreenPointOf(*Named(canvasNode, "PlayButton")));
        driver.StepSeconds(1.0);
        ASSERT_EQ(MainState::state, MainState::State::Select);
        const engine::AdsSdk::Placeholder strip = engine::AdsSdk::BannerPlaceholder();
        ASSERT_TRUE(strip.visible);
        WidgetLayout layout;
        layout.Build(scene.root());
        for (const char* arrow : {"PageUpButton", "PageDownButton"}) {
            const WidgetLayout::Widget* w = layout.Find(Named(canvasNode, arrow));
            ASSERT_NE(w, nullptr) << arrow;
            // Expects no overlap at the widest view and an overlap past it. If the strip or the
            // arrows move, one of the two passes fails and the letterbox limit has to be thought
            // through again.
            EXPECT_EQ(Overlap(w->ScreenBounds(), strip.rect), !clear)
                << arrow << " " << Describe(w->ScreenBounds()) << ", ad strip "
                << Describe(strip.rect);
        }
    }
}

}  // namespace
