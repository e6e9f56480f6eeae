// The pool of burst objects and the two bursts shown for every removed pair.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

namespace game {

class BoomControl : public engine::Component {
  public:
    engine::Template boomPrefab;          // one burst, cloned when the pool is empty
    std::vector<engine::Node*> listBoom;  // inactive bursts, last in first out
    // Bursts cloned into the pool at scene start, so play does not clone (allocate) one
    // until more than this many are alive at once.
    int preload = 0;

    // One burst at each removed tile's world position, both showing `tex`.
    void ShowBoom(glm::vec3 pos1, glm::vec3 pos2, const engine::Texture* tex);
    // The most recently returned burst, active; a fresh clone when the pool is empty (the clone
    // is not added to the pool until it returns). Null only without a template.
    engine::Node* GetBoom();
    // Takes a burst back: deactivated and pooled.
    void SetBoom(engine::Node& boom);

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
