// The 3D button without an action of its own.
#include "widgets/Button.h"

namespace game {

void Button::ClickedButton() {}

}  // namespace game
