// A 3D button whose press gives the zoom feedback alone.
#pragma once

#include "widgets/OnClickButton.h"

namespace game {

class Button : public OnClickButton {
  public:
    void ClickedButton() override;
};

}  // namespace game
