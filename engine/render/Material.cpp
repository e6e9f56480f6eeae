// Named material properties.
#include "engine/render/Material.h"

namespace engine {

// Overwrites a known name in place and appends a new one, so a name appears at most once. The
// pointer is stored as given; a null one keeps its entry but reads back like a property never set.
void Material::SetTexture(std::string_view name, const Texture* texture) {
    for (auto& p : textures_) {
        if (p.first == name) {
            p.second = texture;
            return;
        }
    }
    textures_.emplace_back(std::string(name), texture);
}

const Texture* Material::GetTexture(std::string_view name) const {
    for (const auto& p : textures_) {
        if (p.first == name) return p.second;
    }
    return nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
    for (auto& p : floats_) {
        if (p.first == name) {
            p.second = value;
            return;
        }
    }
    floats_.emplace_back(std::string(name), value);
}

// A stored 0 and a missing name give the same answer, so callers cannot tell them apart.
float Material::GetFloat(std::string_view name) const {
    for (const auto& p : floats_) {
        if (p.first == name) return p.second;
    }
    return 0.f;
}

}  // namespace engine
