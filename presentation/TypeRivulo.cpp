// Entry patterns. Every tween is started on this component, so all of them stand still while
// the game is paused and end with the board if its node goes inactive.
#include "presentation/TypeRivulo.h"

#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/Settings.h"
#include "level/CuberCreater.h"
#include "level/GameDefine.h"
#include "presentation/EffectControl.h"

namespace game {
namespace {

constexpr int kLastPattern = 6;

const glm::vec3 kTargetScale{GameDefine::boxletNormalScale, GameDefine::boxletNormalScale,
                             GameDefine::boxletYScale};

}  // namespace

void TypeRivulo::AnimationBoxlet() {
    if (const MainObjControl* root = MainObjControl::Instant(); root && root->cubeCreater) {
        const CuberCreater& builder = *root->cubeCreater;
        listPost = builder.listPost;
        listBoxlet = builder.listBoxlet;
        numberRow = builder.numberRow;
        numberCol = builder.numberCol;
    }
    // The cycle is eight levels long: pattern 6 plays for 6 and again for 7 before the
    // counter wraps. Any stored value is tolerated.
    const int t = Settings::GetTypeMove();
    Settings::SetTypeMove(t > kLastPattern ? 0 : t + 1);
    switch (t) {
        case 0:
            StartTask(Waiter0());
            break;
        case 1:
            StartTask(Waiter1());
            break;
        case 2:
            StartTask(Waiter2());
            break;
        case 3:
            StartTask(Waiter3());
            break;
        case 4:
            StartTask(Waiter4());
            break;
        case 5:
            StartTask(Waiter5());
            break;
        default:
            StartTask(Waiter6());
            break;
    }
}

void TypeRivulo::MoveTo(int i, int j, float seconds) {
    StartTask(EffectControl::MoveLocal(Tile(i, j), listPost(i, j), seconds, {}));
}

void TypeRivulo::Grow(int i, int j) {
    StartTask(EffectControl::Scale(Tile(i, j), kTargetScale, 0.9f, {}));
}

engine::Task TypeRivulo::Waiter0() {
    const int R = InnerRows(), C = InnerCols();
    for (int i = 1; i <= R; ++i) {
        for (int j = 1; j <= C; ++j) Tile(i, j).SetLocalPosition(glm::vec3(0.f));
    }
    for (int i = 1; i <= R; ++i) {
        for (int j = 1; j <= C; ++j) MoveTo(i, j, 0.2f);
        co_await engine::Seconds(0.05);
    }
    MainState::allowButton = true;
}

engine::Task TypeRivulo::Waiter1() {
    const int R = InnerRows(), C = InnerCols();
    for (int i = 1; i <= R; ++i) {
        for (int j = 1; j <= C; ++j) Tile(i, j).SetLocalPosition(glm::vec3(0.f, -100.f, 0.f));
    }
    // Shorter than a frame: one tile per frame.
    for (int i = 1; i <= R; ++i) {
        for (int j = 1; j <= C; ++j) {
            Tile(i, j).SetLocalPosition(listPost(i, j));
            co_await engine::Seconds(0.002);
        }
    }
    MainState::allowButton = true;
}

engine::Task TypeRivulo::Waiter2() {
    const int R = InnerRows(), C = InnerCols();
    // The start depends on the row, so each column arrives as a slanted line.
    for (int i = 1; i <= R; ++i) {
        for (int j = 1; j <= C; ++j) {
            const glm::vec3& p = listPost(i, j);
            Tile(i, j).SetLocalPosition(glm::vec3(30.f + static_cast<float>(i), p.y, p.z));
        }
    }
    for (int j = 1; j <= C; ++j) {
        for (int i = 1; i <= R; ++i) MoveTo(i, j, 0.4f);
        co_await engine::Seconds(0.13);
    }
    MainState::allowButton = true;
}

engine::Task TypeRivulo::Waiter3() {
    const int R = InnerRows(), C = InnerCols();
    for (int i = 1; i <= R; ++i) {
        for (int j = 1; j <= C; ++j) Tile(i, j).SetLocalPosition(glm::vec3(-10.f, 0.f, -10.f));
    }
    for (int i = 1; i <= R; ++i) {
        for (int j = 1; j <= C; ++j) {
            MoveTo(i, j, 0.3f);
            co_await engine::Seconds(0.008);
        }
    }
    MainState::allowButton = true;
}

engine::Task TypeRivulo::Waiter4() {
    const int R = InnerRows(), C = InnerCols();
    for (int i = 1; i <= R; ++i) {
        for (int j = 1; j <= C; ++j) {
            Tile(i, j).SetLocalPosition(listPost(i, j));
            Tile(i, j).SetLocalScale(glm::vec3(0.f));
        }
    }
    // Snake order: odd rows from the last column to the first (starting at the last column of
    // row 1), even rows back.
    for (int i = 1; i <= R; ++i) {
        for (int n = 0; n < C; ++n) {
            const int j = i % 2 == 1 ? C - n : 1 + n;
            Grow(i, j);
            co_await engine::Seconds(0.008);
        }
    }
    MainState::allowButton = true;
}

engine::Task TypeRivulo::Waiter5() {
    const int R = InnerRows(), C = InnerCols();
    for (int i = 1; i <= R; ++i) {
        for (int j = 1; j <= C; ++j) {
            Tile(i, j).SetLocalPosition(listPost(i, j));
            Tile(i, j).SetLocalScale(glm::vec3(0.f));
        }
    }
    // Snake order: odd columns from the last row to the first (starting at the last row of
    // column 1), even columns back.
    for (int j = 1; j <= C; ++j) {
        for (int n = 0; n < R; ++n) {
            const int i = j % 2 == 1 ? R - n : 1 + n;
            Grow(i, j);
            co_await engine::Seconds(0.008);
        }
    }
    MainState::allowButton = true;
}

engine::Task TypeRivulo::Waiter6() {
    const int R = InnerRows(), C = InnerCols();
    for (int i = 1; i <= R; ++i) {
        for (int j = 1; j <= C; ++j) {
            const glm::vec3& p = listPost(i, j);
            Tile(i, j).SetLocalPosition(glm::vec3(p.x, p.y, 25.f + static_cast<float>(i)));
        }
    }
    for (int i = 1; i <= R; ++i) {
        for (int j = 1; j <= C; ++j) MoveTo(i, j, 0.6f);
        co_await engine::Seconds(0.1);
    }
    MainState::allowButton = true;
}

}  // namespace game
