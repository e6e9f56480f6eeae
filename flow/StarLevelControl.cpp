// Star slot of a level cell.
#include "flow/StarLevelControl.h"

namespace game {

void StarLevelControl::SetActive(bool isActive) {
    starObj->SetActive(isActive);
    if (isActive && !node()->activeSelf()) SetActiveObj(true);
}

void StarLevelControl::SetActiveObj(bool isActive) {
    node()->SetActive(isActive);
}

}  // namespace game
