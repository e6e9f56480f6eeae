// Home background visibility.
#include "flow/BackGroundScript.h"

#include "engine/scene/Node.h"

namespace game {

// Switches the background's node on or off; Reset() just forwards to SetActive(), which ignores a
// missing node.
void BackGroundScript::Reset(bool isActive) {
    SetActive(isActive);
}

void BackGroundScript::SetActive(bool isActive) {
    if (node()) node()->SetActive(isActive);
}

}  // namespace game
