// One burst: nine fragments of a tile's face that fly apart on small arcs and shrink away.
#pragma once

#include <array>
#include <memory>

#include <glm/glm.hpp>

#include "engine/assets/Texture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Task.h"

namespace game {

class OrangeMest : public engine::Component {
  public:
    static constexpr int kFragments = 9;

    // Fragment k sits at column k % 3 and row k / 3 of the layout.
    std::array<engine::Node*, kFragments> listTrans{};
    // Each shows its ninth of the face through its own material instance.
    std::array<engine::MeshRenderer*, kFragments> listRender{};
    float unit = 0.16f;          // distance between neighbouring fragment centres, local units
    float duration = 0.5f;       // s each fragment flies and shrinks
    float speedRange = 1.5f;     // largest sideways speed, world units per second
    float JumpHeightMin = 0.2f;  // world units
    float jumpHeightMax = 0.5f;  // world units
    float JumpTimeMin = 0.15f;   // s to the top of the arc
    float JumpTimeMax = 0.3f;    // s to the top of the arc

    // Places the burst at a world position and throws its fragments.
    void Boom(glm::vec3 pos, const engine::Texture* tex);
    // Lays the fragments out afresh with `tex`, starts their flights and the return timer.
    void Reset(const engine::Texture* tex);
    // One fragment's flight: sideways drift along world x, an arc along world z.
    engine::Task Jump(engine::Node& box);
    // Returns the burst to the pool once every fragment has landed.
    engine::Task WaitReturn();
    // Speed along the arc at `timeJumpCounter` s for an arc of height JumpHeight reached at
    // JumpTime s: the derivative of H (2t/T - t^2/T^2).
    static float GetSpeedZ(float timeJumpCounter, float JumpHeight, float JumpTime);
    void SetBoom();

  protected:
    void Awake() override;

  private:
    // Fragments never share a material, or overlapping bursts would show each other's picture.
    std::array<std::unique_ptr<engine::Material>, kFragments> materials_;
};

}  // namespace game
