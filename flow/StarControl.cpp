// Star slot: show or hide the star, and its growth on the slot's own tasks.
#include "flow/StarControl.h"

#include "presentation/EffectControl.h"

namespace game {

void StarControl::SetActive(bool isActive) {
    if (!starObj) return;
    starObj->SetActive(isActive);
    if (!isActive) return;
    starObj->SetLocalScale(glm::vec3(0.f));
    ScaleIn();
}

void StarControl::ScaleIn() {
    StartTask(EffectControl::Scale(*starObj, glm::vec3(1.f), kGrowTime, nullptr));
}

}  // namespace game
