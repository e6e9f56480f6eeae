// A gamepad's standard-mapping state as the game's keys: pushes step once, holds repeat
// like a held key, the stick only past its dead zone, buttons on their press alone.
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/GamepadNav.h"

namespace {

using engine::GamepadNav;
using engine::GamepadState;
using engine::NavKey;

std::vector<NavKey> Keys(const GamepadNav::Actions& a) {
    return {a.keys.begin(), a.keys.begin() + a.count};
}

GamepadState Pressed(std::initializer_list<int> buttons) {
    GamepadState s;
    for (int b : buttons) s.buttons[static_cast<std::size_t>(b)] = 1;
    return s;
}

GamepadState Stick(float x, float y) {
    GamepadState s;
    s.axes[GamepadNav::kLeftX] = x;
    s.axes[GamepadNav::kLeftY] = y;
    return s;
}

TEST(GamepadNavTest, ButtonsMapToTheGamesKeysOnTheirPressOnly) {
    struct Case {
        int button;
        std::vector<NavKey> keys;
        bool back;
    };
    const Case cases[] = {
        {GamepadNav::kA, {NavKey::Press}, false},
        {GamepadNav::kB, {}, true},
        {GamepadNav::kStart, {NavKey::Pause}, false},
        {GamepadNav::kLeftBumper, {NavKey::Previous}, false},
        {GamepadNav::kRightBumper, {NavKey::Next}, false},
        {GamepadNav::kDpadUp, {NavKey::Up}, false},
        {GamepadNav::kDpadDown, {NavKey::Down}, false},
        {GamepadNav::kDpadLeft, {NavKey::Left}, false},
        {GamepadNav::kDpadRight, {NavKey::Right}, false},
        {2, {}, false},  // X: nothing of the game's
    };
    for (const Case& c : cases) {
        GamepadNav pad;
        const GamepadNav::Actions down = pad.Poll(Pressed({c.button}), 0.0);
        EXPECT_EQ(Keys(down), c.keys) << c.button;
        EXPECT_EQ(down.back, c.back) << c.button;
        // Held for a frame: a button does not press again.
        if (c.button != GamepadNav::kDpadUp && c.button != GamepadNav::kDpadDown &&
            c.button != GamepadNav::kDpadLeft && c.button != GamepadNav::kDpadRight) {
            const GamepadNav::Actions held = pad.Poll(Pressed({c.button}), 1.0);
            EXPECT_EQ(held.count, 0) << c.button;
            EXPECT_FALSE(held.back) << c.button;
        }
    }
}

TEST(GamepadNavTest, AHeldDirectionStepsOnceThenRepeatsAfterADelayAtAFixedPace) {
    GamepadNav pad;
    const GamepadState held = Pressed({GamepadNav::kDpadRight});
    std::vector<double> stepsAt;
    for (int frame = 0; frame <= 60; ++frame) {  // one second at 60 frames a second
        const double now = frame / 60.0;
        if (pad.Poll(held, now).count > 0) stepsAt.push_back(now);
    }
    ASSERT_GE(stepsAt.size(), 3u);
    EXPECT_DOUBLE_EQ(stepsAt[0], 0.0);
    EXPECT_NEAR(stepsAt[1], GamepadNav::kRepeatDelay, 1.0 / 60.0);
    for (std::size_t i = 2; i < stepsAt.size(); ++i) {
        EXPECT_NEAR(stepsAt[i] - stepsAt[i - 1], GamepadNav::kRepeatInterval, 1.0 / 60.0);
    }
    // 0 s, 0.4 s, then every 0.12 s up to 1 s: seven steps in all.
    EXPECT_EQ(stepsAt.size(), 7u);
    // Let go and pushed again: a fresh single step at once.
    EXPECT_EQ(pad.Poll(GamepadState{}, 1.1).count, 0);
    EXPECT_EQ(Keys(pad.Poll(held, 1.2)), std::vector<NavKey>{NavKey::Right});
}

TEST(GamepadNavTest, TheStickCountsPastItsDeadZoneAlongItsStrongerAxis) {
    struct Case {
        float x, y;
        std::vector<NavKey> keys;
    };
    const Case cases[] = {
        {0.f, 0.f, {}},
        {0.3f, -0.4f, {}},  // drift and a resting thumb
        {-0.49f, 0.f, {}},
        {0.8f, 0.1f, {NavKey::Right}},
        {-0.9f, 0.3f, {NavKey::Left}},
        {0.2f, -0.7f, {NavKey::Up}},  // y is down on a standard pad
        {0.6f, 0.7f, {NavKey::Down}},
    };
    for (const Case& c : cases) {
        GamepadNav pad;
        EXPECT_EQ(Keys(pad.Poll(Stick(c.x, c.y), 0.0)), c.keys) << c.x << "," << c.y;
    }
}

TEST(GamepadNavTest, TurningTheHeldDirectionStepsTheNewWayAtOnceAndAStallGivesOneRepeat) {
    GamepadNav pad;
    EXPECT_EQ(Keys(pad.Poll(Stick(0.9f, 0.f), 0.0)), std::vector<NavKey>{NavKey::Right});
    EXPECT_EQ(Keys(pad.Poll(Stick(0.f, 0.9f), 0.05)), std::vector<NavKey>{NavKey::Down});
    // A frame that comes three seconds late repeats once, not twenty times.
    EXPECT_EQ(pad.Poll(Stick(0.f, 0.9f), 3.0).count, 1);
    EXPECT_EQ(pad.Poll(Stick(0.f, 0.9f), 3.01).count, 0);
}

TEST(GamepadNavTest, DeliveringQueuesTheKeysAndTheBackKeyForTheNextFrame) {
    GamepadNav pad;
    pad.Deliver(Pressed({GamepadNav::kA, GamepadNav::kB, GamepadNav::kDpadLeft}), 0.0);
    std::vector<engine::PointerEvent> events;
    engine::Input::BeginFrame(events);
    EXPECT_EQ(std::vector<NavKey>(engine::Input::NavKeys().begin(), engine::Input::NavKeys().end()),
              (std::vector<NavKey>{NavKey::Left, NavKey::Press}));
    EXPECT_TRUE(engine::Input::BackPressed());
    engine::Input::Clear();
}

}  // namespace
