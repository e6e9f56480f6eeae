// Screen root registration.
#include "flow/MainCanvas.h"

namespace game {

MainCanvas::~MainCanvas() {
    if (mainCanvas == this) mainCanvas = nullptr;
}

void MainCanvas::Awake() {
    mainCanvas = this;
}

}  // namespace game
