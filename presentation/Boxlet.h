// A tile on the board: its kind, its cell, its face material and selection state,
// and its own motions (press-and-rise, sink, queued glides, immediate jump).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "board/Vec2.h"
#include "engine/assets/Texture.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace game {

class Boxlet : public engine::Component {
  public:
    enum class state { free = 0, die = 1, selecting = 2 };

    struct InforTarget {
        glm::vec3 to;        // local position under the board builder's node
        float durationMove;  // s
    };

    int index = 0;  // the kind
    int row = 0;
    int col = 0;
    float speedMove = 12.f;           // cells per second
    float duration = 0.12f;           // s: rise phase of a rise, and a whole sink
    float durationPressDown = 0.05f;  // s
    float toUp = 0.35f;               // world height at the top of a tapped rise
    float toDown = -0.1f;             // world height at rest: the cells' height
    float toUpFind = 0.5f;            // world height at the top of a hint rise
    float waiterTimeToMve = 0.05f;    // s before a sequence of glides starts
    float targetDownY = -0.16f;       // world height at the end of the press-down
    engine::TaskHandle taskMoving;
    engine::TaskHandle taskMoveUp;
    engine::TaskHandle taskMoveDown;
    bool isMoveUp = false;
    bool isMoveDown = false;
    bool isMoving = false;
    std::vector<InforTarget> listTarget;  // glide queue, first in first out
    engine::Material* mat = nullptr;
    state State = state::free;

    void Reset();
    void SetFaceMat(engine::Material* myMat);
    void SetMat();
    const engine::Texture* GetTexture() const;
    bool isDie() const { return State == state::die; }
    void SetDie() { State = state::die; }
    void SetFree() { State = state::free; }
    void SetSelecting() { State = state::selecting; }
    void MoveUp(bool isFind);
    void MoveDown();
    void MovingToPos(glm::vec3 to, int distance);
    void ChangePos(glm::vec3 to);
    void Press();
    void SetValue(int r, int c) {
        row = r;
        col = c;
    }
    Vec2 GetValue() const { return Vec2(row, col); }

    // The tap handler: a touch went down on the tile's collider.
    void OnPointerDown() override { Press(); }

  protected:
    void Awake() override;

  private:
    engine::Task StartMoveUp(bool isFind);
    engine::Task StartMoveDown();
    engine::Task StartMoveing();

    // Reset does not stop running motions, and a glide may outlive the queue it was
    // reading. A motion remembers the generation it started under and ends without
    // touching the tile once it changes: the queue's by Reset and ChangePos, the
    // height's by Reset (a restart parks the tile while a rise may still be running).
    uint32_t queueGeneration = 0;
    uint32_t heightGeneration = 0;
};

}  // namespace game
