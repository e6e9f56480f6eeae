// The tile's operations and its three motions as frame tasks.
//
// Each motion step places the tile for the elapsed time, then adds the frame's scaled
// time, then waits a frame, so pausing (time scale 0) freezes them all.
#include "presentation/Boxlet.h"

#include "board/TypeAction.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Time.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "level/MatControl.h"

namespace game {
namespace {

float Lerp(float a, float b, float t) {
    if (t < 0.f) t = 0.f;
    if (t > 1.f) t = 1.f;
    return a + (b - a) * t;
}

// A zero duration is a jump to the end rather than a division by zero.
float Fraction(float elapsed, float total) {
    return total > 0.f ? elapsed / total : 1.f;
}

// Rises and sinks move the world height only, so a glide under the board can run
// at the same time without either undoing the other.
void SetWorldHeight(engine::Node& n, float y) {
    glm::vec3 p = n.position();
    p.y = y;
    n.SetPosition(p);
}

// Room in the glide queue for the slides that can reach a tile before its first glide
// ends, so queueing one in play does not allocate.
constexpr std::size_t kGlideQueueReserve = 4;

}  // namespace

void Boxlet::Awake() {
    listTarget.reserve(kGlideQueueReserve);
}

void Boxlet::Reset() {
    State = state::free;
    node()->SetActive(true);
    listTarget.clear();  // keeps its capacity: dealing a level allocates nothing here
    ++queueGeneration;
    ++heightGeneration;
    isMoveUp = false;
    isMoveDown = false;
    isMoving = false;
}

void Boxlet::SetFaceMat(engine::Material* myMat) {
    mat = myMat;
    engine::Node* n = node();
    if (!n || n->childCount() == 0) return;
    if (auto* r = n->child(0).GetComponent<engine::MeshRenderer>()) r->material = myMat;
}

void Boxlet::SetMat() {
    MatControl::SetMat(mat, index);
}

const engine::Texture* Boxlet::GetTexture() const {
    return mat ? mat->GetTexture("_MainTex") : nullptr;
}

void Boxlet::MoveUp(bool isFind) {
    if (isMoveDown) {
        isMoveDown = false;
        StopTask(taskMoveDown);
    }
    if (isMoveUp) return;  // the running rise keeps its own top height
    taskMoveUp = StartTask(StartMoveUp(isFind));
}

void Boxlet::MoveDown() {
    if (isMoveUp) {
        isMoveUp = false;
        StopTask(taskMoveUp);
    }
    if (isMoveDown) return;
    taskMoveDown = StartTask(StartMoveDown());
}

void Boxlet::MovingToPos(glm::vec3 to, int distance) {
    listTarget.push_back({to, static_cast<float>(distance) / speedMove});
    if (!isMoving) taskMoving = StartTask(StartMoveing());
}

void Boxlet::ChangePos(glm::vec3 to) {
    if (taskMoving && isMoving) {
        listTarget.clear();
        StopTask(taskMoving);
    }
    // Also ends a glide that Reset left running with an emptied queue.
    ++queueGeneration;
    node()->SetLocalPosition(to);
    isMoving = false;
}

void Boxlet::Press() {
    if (State == state::die) return;
    if (MainState::state != MainState::State::Ingame || !MainState::allowButton) return;
    MainObjControl* root = MainObjControl::Instant();
    if (root && root->typeAction) root->typeAction->SetMapValue(*node(), row, col);
}

engine::Task Boxlet::StartMoveUp(bool isFind) {
    const uint32_t generation = heightGeneration;
    engine::Node& n = *node();
    isMoveUp = true;
    if (State != state::die) State = state::selecting;
    const float top = isFind ? toUpFind : toUp;
    const float y0 = n.position().y;
    float elapsed = 0.f;
    bool pressing = true;
    for (;;) {
        if (pressing) {
            if (elapsed <= durationPressDown) {
                SetWorldHeight(n, Lerp(y0, targetDownY, Fraction(elapsed, durationPressDown)));
            } else {
                // The rise starts from the press-down's end in this same step.
                SetWorldHeight(n, targetDownY);
                elapsed = 0.f;
                pressing = false;
            }
        }
        if (!pressing) {
            if (elapsed <= duration) {
                SetWorldHeight(n, Lerp(targetDownY, top, Fraction(elapsed, duration)));
            } else {
                SetWorldHeight(n, top);
                isMoveUp = false;
                co_return;
            }
        }
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
        if (generation != heightGeneration) co_return;
    }
}

engine::Task Boxlet::StartMoveDown() {
    const uint32_t generation = heightGeneration;
    engine::Node& n = *node();
    isMoveDown = true;
    const float y0 = n.position().y;  // wherever an interrupted rise left the tile
    float elapsed = 0.f;
    while (elapsed <= duration) {
        SetWorldHeight(n, Lerp(y0, toDown, Fraction(elapsed, duration)));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
        if (generation != heightGeneration) co_return;
    }
    SetWorldHeight(n, toDown);
    // A selected tile can be lowered (its hint taken down) and then removed before it
    // lands: it stays removed.
    if (State != state::die) State = state::free;
    isMoveDown = false;
}

engine::Task Boxlet::StartMoveing() {
    const uint32_t generation = queueGeneration;
    engine::Node& n = *node();
    isMoving = true;
    // The delay is paid once per sequence: targets queued meanwhile join this task.
    co_await engine::Seconds(waiterTimeToMve);
    if (generation != queueGeneration) co_return;
    while (!listTarget.empty()) {
        // A copy: MovingToPos may append (and reallocate) while this glide runs.
        const InforTarget head = listTarget.front();
        const glm::vec3 p0 = n.localPosition();
        float elapsed = 0.f;
        while (elapsed <= head.durationMove && head.durationMove > 0.f) {
            const float t = elapsed / head.durationMove;
            glm::vec3 p = n.localPosition();  // the height is the rise's or sink's business
            p.x = Lerp(p0.x, head.to.x, t);
            p.z = Lerp(p0.z, head.to.z, t);
            n.SetLocalPosition(p);
            elapsed += engine::Time::deltaTime();
            co_await engine::NextFrame();
            if (generation != queueGeneration) co_return;
        }
        n.SetLocalPosition({head.to.x, n.localPosition().y, head.to.z});
        listTarget.erase(listTarget.begin());
    }
    isMoving = false;
}

}  // namespace game
