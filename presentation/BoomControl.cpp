// Burst pool: clones on demand, reuses returned bursts, never destroys any.
#include "presentation/BoomControl.h"

#include "engine/scene/Scene.h"
#include "presentation/OrangeMest.h"

namespace game {
namespace {
// More bursts than are ever alive at once in play (two per removal, 1.2 x their flight each),
// so returning one never reallocates the pool.
constexpr std::size_t kPoolReserve = 32;
}  // namespace

void BoomControl::Awake() {
    listBoom.reserve(kPoolReserve);
}

void BoomControl::Start() {
    engine::Scene* scene = node() ? node()->scene() : nullptr;
    if (!scene || !boomPrefab) return;
    for (int i = 0; i < preload; ++i) SetBoom(scene->Instantiate(boomPrefab));
}

void BoomControl::ShowBoom(glm::vec3 pos1, glm::vec3 pos2, const engine::Texture* tex) {
    engine::Node* first = GetBoom();
    engine::Node* second = GetBoom();
    if (first) {
        if (auto* mest = first->GetComponent<OrangeMest>()) mest->Boom(pos1, tex);
    }
    if (second) {
        if (auto* mest = second->GetComponent<OrangeMest>()) mest->Boom(pos2, tex);
    }
}

engine::Node* BoomControl::GetBoom() {
    if (listBoom.empty()) {
        engine::Scene* scene = node() ? node()->scene() : nullptr;
        if (!scene || !boomPrefab) return nullptr;
        // In the template's own pose: its root orients the fragments' plane; Boom places it.
        return &scene->Instantiate(boomPrefab);
    }
    engine::Node* boom = listBoom.back();
    boom->SetActive(true);
    listBoom.pop_back();
    return boom;
}

void BoomControl::SetBoom(engine::Node& boom) {
    boom.SetActive(false);
    listBoom.push_back(&boom);
}

}  // namespace game
