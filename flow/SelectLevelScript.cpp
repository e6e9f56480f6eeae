// Level selection screen: preload, refresh and visibility.
#include "flow/SelectLevelScript.h"

#include "engine/scene/Node.h"
#include "engine/services/App.h"
#include "flow/AddSelectItem.h"
#include "flow/ItemUnit.h"
#include "flow/Settings.h"

namespace game {

// Must run before the first ReSet, which walks listUnit: with the list still empty it would
// refresh no cell. The cells are copied only after CreateTable.
void SelectLevelScript::Preload() {
    addScript->CreateTable();
    listUnit = addScript->listUnit;
    rec->anchoredPosition = kStartPosition;
}

void SelectLevelScript::ReSet() {
    isSelected = false;
    // Levels count from 1 and cells from 0: with maxLv 3, cells 0 to 2 open and cell 3 onwards
    // lock.
    const int maxLv = Settings::PlayableLevel(Settings::GetMaxLevel());
    for (std::size_t i = 0; i < listUnit.size(); ++i) {
        ItemUnit* unit = listUnit[i];
        // A disabled cell gets no taps at all: locked levels cannot be started.
        if (static_cast<int>(i) + 1 > maxLv) {
            unit->SetLock();
            unit->SetEnabled(false);
        } else {
            unit->SetOpen(maxLv);
            unit->SetEnabled(true);
        }
    }
    SetActive(false);
    const glm::ivec2 screen = engine::App::screenSize();
    // Divided as floats, since whole numbers would drop the fraction. A 1080 x 2400 screen gives
    // 2.22 and matches the width (0); 1536 x 2048 gives 1.33 and matches the height (1).
    const float ratio = static_cast<float>(screen.y) / static_cast<float>(screen.x);
    scaler->matchWidthOrHeight = ratio > kTallRatio ? 0.f : 1.f;
}

void SelectLevelScript::SetActive(bool isActive) {
    node()->SetActive(isActive);
}

}  // namespace game
