// Keyboard play on the real scene: the focus ring's order on every screen, a press as the
// tap a finger would make, the board cursor, the pointer hiding the marks, and a level
// played from the home screen to the win and back by keys alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardCursor.h"
#include "engine/scene/GamepadNav.h"
#include "engine/scene/Input.h"
#include "flow/ItemUnit.h"
#include "flow/KeyFocus.h"
#include "tests/flow/FlowScene.h"

namespace {

using engine::Input;
using engine::NavKey;
using game::BoardCursor;
using game::KeyFocus;
using game::MainState;
using game::Vec2;
using State = game::MainState::State;
using Flow = game::test::FlowScene;

struct KeyFocusTest : ::testing::Test {
    Flow flow;

    static KeyFocus& focus() { return *KeyFocus::Main(); }

    // Keys come from a gamepad instead: each one a button held for a frame, read through
    // its standard mapping, as the window reads a pad.
    bool byPad = false;
    engine::GamepadNav pad;

    // A key in one frame; the next frame routes the tap a press asked for.
    void Key(NavKey key) {
        if (!byPad) {
            Input::QueueNav(key);
            flow.driver.Step(2);
            return;
        }
        using P = engine::GamepadNav;
        const int buttons[] = {P::kDpadUp,      P::kDpadDown,   P::kDpadLeft, P::kDpadRight,
                               P::kRightBumper, P::kLeftBumper, P::kA,        P::kStart};
        engine::GamepadState held;
        held.buttons[static_cast<std::size_t>(buttons[static_cast<int>(key)])] = 1;
        pad.Deliver(held, engine::Time::realtimeSinceStartup());
        flow.driver.Step();
        pad.Deliver(engine::GamepadState{}, engine::Time::realtimeSinceStartup());
        flow.driver.Step();
    }
    static std::string Focused() {
        const engine::Node* n = focus().focused();
        if (!n) return "";
        if (const game::ItemUnit* cell = n->GetComponent<game::ItemUnit>()) {
            return "Level" + std::to_string(cell->index);
        }
        return n->name();
    }
    // The names Tab walks through from where the ring is, once round and back to the start.
    std::vector<std::string> TabRound() {
        std::vector<std::string> seen{Focused()};
        for (std::size_t i = 0; i < focus().order().size(); ++i) {
            Key(NavKey::Next);
            seen.push_back(Focused());
        }
        return seen;
    }
    // Lets any fade clear and shows the marks (the first key only does that).
    void Reveal() {
        flow.FinishFade();
        flow.driver.Step();
        if (!focus().shown()) Key(NavKey::Next);
    }
    // Lets a press's handler start its fade (a button zooms first), and the fade clear.
    void Settle() {
        flow.driver.StepSeconds(0.3);
        flow.FinishFade();
        flow.driver.Step();  // the ring finds the new screen's buttons once it is clear
    }
    void FocusOn(const std::string& name) {
        for (std::size_t i = 0; i <= focus().order().size() && Focused() != name; ++i) {
            Key(NavKey::Next);
        }
        ASSERT_EQ(Focused(), name);
    }

    // The cursor to `cell` by arrows, as a player would find the way, and a press there.
    void PressCell(Vec2 cell) {
        ASSERT_TRUE(focus().onBoard());
        ASSERT_TRUE(focus().cursor());
        const std::vector<BoardCursor::Step> route =
            BoardCursor::Route(flow.rules().map, *focus().cursor(), cell);
        for (const BoardCursor::Step step : route) {
            const std::optional<NavKey> arrow = focus().ArrowFor(step);
            ASSERT_TRUE(arrow);
            Key(*arrow);
        }
        ASSERT_EQ(focus().cursor(), cell);
        Key(NavKey::Press);
    }
    std::optional<Vec2> CellOf(const engine::Node* tile) {
        const auto& tiles = *flow.rules().listBoxlet;
        for (int r = 0; r < tiles.Rows(); ++r) {
            for (int c = 0; c < tiles.Cols(); ++c) {
                if (tiles(r, c) == tile) return Vec2(r, c);
            }
        }
        return std::nullopt;
    }
    // The level on screen, played to its end by keys: the built-in player picks the pairs
    // (or a help button) and the keys reach them.
    void WinByKeys() {
        flow.WaitForGate();
        game::Autoplayer player(7);
        for (int i = 0; i < 60 * 300 && MainState::state == State::Ingame; ++i) {
            engine::Node* target = player.NextTap(engine::Time::realtimeSinceStartup());
            if (!target) {
                flow.driver.Step();
                continue;
            }
            if (const std::optional<Vec2> cell = CellOf(target)) {
                if (!focus().onBoard()) Key(NavKey::Up);  // back from the panel
                PressCell(*cell);
            } else {
                FocusOn(target->name());  // hint or reshuffle, on the panel
                Key(NavKey::Press);
                Key(NavKey::Up);
            }
            if (HasFatalFailure()) return;
        }
    }
};

TEST_F(KeyFocusTest, TheHomeScreensRingGoesInReadingOrderFromPlayAndTabWrapsAround) {
    Reveal();
    EXPECT_TRUE(focus().shown());
    EXPECT_EQ(TabRound(), (std::vector<std::string>{"PlayButton", "ContinueButton", "RateButton",
                                                    "MoreButton", "ExitButton", "PlayButton"}));
    Key(NavKey::Previous);
    EXPECT_EQ(Focused(), "ExitButton");
}

TEST_F(KeyFocusTest, ArrowsOnTheHomeScreenStepToTheNearestButtonThatWayAndStopAtTheEdges) {
    Reveal();
    ASSERT_EQ(Focused(), "PlayButton");
    struct Move {
        NavKey key;
        const char* lands;
    };
    const Move moves[] = {
        {NavKey::Up, "PlayButton"},     {NavKey::Down, "ContinueButton"},
        {NavKey::Down, "MoreButton"},   {NavKey::Down, "MoreButton"},
        {NavKey::Right, "ExitButton"},  {NavKey::Right, "ExitButton"},
        {NavKey::Left, "MoreButton"},   {NavKey::Left, "RateButton"},
        {NavKey::Up, "ContinueButton"}, {NavKey::Up, "PlayButton"},
    };
    for (const Move& m : moves) {
        Key(m.key);
        EXPECT_EQ(Focused(), m.lands) << static_cast<int>(m.key);
    }
}

TEST_F(KeyFocusTest, TheFirstKeyOnlyShowsTheRingAndAPointerMoveHidesItAgain) {
    EXPECT_FALSE(focus().shown());
    Key(NavKey::Down);
    EXPECT_TRUE(focus().shown());
    EXPECT_EQ(Focused(), "PlayButton");  // shown where it was, not moved
    Input::SetPointerPosition({10.f, 10.f});
    flow.driver.Step();
    EXPECT_FALSE(focus().shown());
    Key(NavKey::Down);
    EXPECT_EQ(Focused(), "PlayButton");
}

TEST_F(KeyFocusTest, EveryScreenOffersItsButtonsInOrderAndALevelIsWonByKeysAlone) {
    Reveal();
    Key(NavKey::Press);  // Play
    Settle();
    ASSERT_EQ(MainState::state, State::Select);
    // The selection screen starts on the level to play; locked cells take no press.
    EXPECT_EQ(Focused(), "Level1");
    EXPECT_EQ(TabRound(), (std::vector<std::string>{"Level1", "PageUpButton", "PageDownButton",
                                                    "BackButton", "Level1"}));
    Key(NavKey::Press);
    Settle();
    ASSERT_EQ(MainState::state, State::Ingame);
    flow.WaitForGate();

    // In the level the arrows drive the cursor; Tab goes round the panel and back to it.
    EXPECT_TRUE(focus().onBoard());
    EXPECT_EQ(focus().cursor(), BoardCursor::Start(flow.rules().map));
    Key(NavKey::Next);
    EXPECT_EQ(TabRound(),
              (std::vector<std::string>{"PauseButton", "HintButton", "ReshuffleButton",
                                        "PictureSetButton", "SoundButton", "MusicButton", ""}));
    EXPECT_TRUE(focus().onBoard());

    // P pauses; the pause card starts on Resume.
    Key(NavKey::Pause);
    Settle();
    ASSERT_TRUE(Flow::Shown(flow.pause()));
    EXPECT_EQ(TabRound(), (std::vector<std::string>{"ResumeButton", "HomeButton", "RestartButton",
                                                    "ResumeButton"}));
    Key(NavKey::Press);
    Settle();
    ASSERT_FALSE(Flow::Shown(flow.pause()));

    WinByKeys();
    ASSERT_EQ(MainState::state, State::GameOver);
    EXPECT_EQ(flow.rules().number, flow.rules().winValue);
    // The ad card that a win brings is closed by keys too: its close mark is its one button.
    for (int i = 0; i < 60 * 3 && !engine::AdsSdk::interstitialOnScreen(); ++i) flow.driver.Step();
    flow.driver.Step(2);  // the card's widgets follow the ad a frame later, the ring then
    ASSERT_TRUE(engine::AdsSdk::interstitialOnScreen());
    EXPECT_EQ(TabRound(), (std::vector<std::string>{"Close", "Close"}));
    Key(NavKey::Press);
    EXPECT_FALSE(engine::AdsSdk::interstitialOnScreen());
    flow.WaitForWinButtons();
    flow.driver.Step();
    EXPECT_EQ(TabRound(),
              (std::vector<std::string>{"ContinueButton", "HomeButton", "ContinueButton"}));
    EXPECT_EQ(game::Settings::GetMaxLevel(), 2);
    Key(NavKey::Press);
    Settle();
    EXPECT_EQ(MainState::state, State::Ingame);
    EXPECT_EQ(game::Settings::GetLevel(), 2);
}

TEST_F(KeyFocusTest, ALevelIsWonByAGamepadAloneThroughItsStandardMapping) {
    byPad = true;
    Reveal();
    Key(NavKey::Press);  // A on Play
    Settle();
    ASSERT_EQ(Focused(), "Level1");
    Key(NavKey::Press);
    Settle();
    ASSERT_EQ(MainState::state, State::Ingame);
    Key(NavKey::Pause);  // Start
    Settle();
    ASSERT_TRUE(Flow::Shown(flow.pause()));
    Key(NavKey::Press);
    Settle();
    WinByKeys();
    ASSERT_EQ(MainState::state, State::GameOver);
    EXPECT_EQ(flow.rules().number, flow.rules().winValue);
    EXPECT_EQ(game::Settings::GetMaxLevel(), 2);
}

TEST_F(KeyFocusTest, TheLoseScreenStartsOnTryAgain) {
    game::Settings::SetLevel(200);
    flow.canvas->Reset(true);
    MainState::state = State::Ingame;
    flow.WaitForGate();
    for (int i = 0; i < 60 * 120 && MainState::state == State::Ingame; ++i) flow.driver.Step();
    ASSERT_EQ(MainState::state, State::GameOver);
    for (int i = 0; i < 60 * 3; ++i) flow.driver.Step();
    Reveal();
    ASSERT_TRUE(engine::AdsSdk::interstitialOnScreen());
    Key(NavKey::Press);
    flow.driver.Step();
    EXPECT_EQ(TabRound(),
              (std::vector<std::string>{"TryAgainButton", "HomeButton", "TryAgainButton"}));
}

TEST_F(KeyFocusTest, APressOnTheBoardTapsTheTileUnderTheCursorAndOnAHoleNothing) {
    game::Settings::SetLevel(1);
    flow.canvas->Reset(true);
    MainState::state = State::Ingame;
    flow.WaitForGate();
    Reveal();
    ASSERT_TRUE(focus().onBoard());
    const Vec2 at = *focus().cursor();
    Key(NavKey::Press);
    ASSERT_TRUE(flow.rules().pos1);
    EXPECT_EQ(*flow.rules().pos1, at);  // the tile is chosen, as by a finger
    Key(NavKey::Press);
    EXPECT_FALSE(flow.rules().pos1);  // and let go again
    // Under a removed tile the press reaches nothing.
    flow.rules().map[at] = false;
    Key(NavKey::Press);
    EXPECT_FALSE(flow.rules().pos1);
}

}  // namespace
