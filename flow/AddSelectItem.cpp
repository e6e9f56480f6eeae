// Level selection grid builder.
#include "flow/AddSelectItem.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "flow/ItemUnit.h"

namespace game {

// Sizes listUnit for row x col cells, then AddItem() clones them one by one, storing each at
// position count and raising count; the sizing must come first, and count must start at 0.
void AddSelectItem::CreateTable() {
    listUnit.assign(static_cast<std::size_t>(row * col), nullptr);
    for (int i = 0; i < col; ++i) {
        for (int j = 0; j < row; ++j) AddItem();
    }
}

void AddSelectItem::AddItem() {
    engine::Node& clone = node()->scene()->Instantiate(item);
    clone.SetParent(node(), true);
    clone.SetLocalScale({1.f, 1.f, 1.f});
    ItemUnit* unit = clone.child(0).GetComponent<ItemUnit>();
    listUnit[static_cast<std::size_t>(count)] = unit;
    unit->index = count + 1;
    count += 1;
}

}  // namespace game
