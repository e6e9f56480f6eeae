// Level banner steps: number, unfold, hold, fold, then the board entry animation.
#include "flow/LevelShowScript.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/tasks/Time.h"
#include "flow/MainObjControl.h"
#include "presentation/TypeRivulo.h"

namespace game {
namespace {
constexpr double kHold = 0.6;       // s shown at full height
constexpr double kAfterFold = 0.2;  // s flat before the tiles come in
}  // namespace

void LevelShowScript::StartAnim(float waitTime, int currentLevel) {
    StartTask(ScaleOut(waitTime, currentLevel));
}

engine::Task LevelShowScript::ScaleOut(float waitTime, int currentLevel) {
    SetLv(currentLevel);
    co_await engine::Seconds(waitTime);
    // The height is not clamped: the last step of each phase overshoots by one frame's
    // share until the flat placement below.
    float timer = 0.f;
    while (timer < duration) {
        timer += engine::Time::deltaTime();
        node()->SetLocalScale({1.f, timer / duration, 1.f});
        co_await engine::NextFrame();
    }
    co_await engine::Seconds(kHold);
    timer = 0.f;
    while (timer < duration) {
        timer += engine::Time::deltaTime();
        node()->SetLocalScale({1.f, 1.f - timer / duration, 1.f});
        co_await engine::NextFrame();
    }
    node()->SetLocalScale({1.f, 0.f, 1.f});
    co_await engine::Seconds(kAfterFold);
    if (MainObjControl* board = MainObjControl::Instant(); board && board->typeRivulo) {
        board->typeRivulo->AnimationBoxlet();
    }
    SetActive(false);
}

void LevelShowScript::Reset() {
    SetActive(true);
    if (node()) node()->SetLocalScale({1.f, 0.f, 1.f});
}

void LevelShowScript::SetActive(bool isActive) {
    if (node()) node()->SetActive(isActive);
}

void LevelShowScript::SetLv(int newLv) {
    if (lvText) lvText->text = std::to_string(newLv);
}

}  // namespace game
