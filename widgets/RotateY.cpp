// The endless spin of a decorative object.
#include "widgets/RotateY.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Node.h"
#include "engine/services/Random.h"
#include "engine/tasks/Time.h"

namespace game {

void RotateY::OnEnable() {
    if (!randomDirect) return;
    rotateRight = engine::Random::Range(0.f, 1.f) > 0.5f ? -1 : 1;
}

void RotateY::Update() {
    const float degrees = -(engine::Time::deltaTime() * speed * static_cast<float>(rotateRight));
    // Multiplied on the right: the turn is about the node's own y axis, not its parent's.
    node()->SetLocalRotation(node()->localRotation() *
                             glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)));
}

}  // namespace game
