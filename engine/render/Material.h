// A material: a shader plus named texture and float properties and a colour.
// Property tables are small flat arrays so setting a known property never allocates.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/Texture.h"
#include "engine/render/Shader.h"

namespace engine {

class Material {
  public:
    // Room for the usual properties up front, so setting them later never allocates.
    explicit Material(const Shader* shader) : shader_(shader) {
        textures_.reserve(2);
        floats_.reserve(2);
    }

    const Shader* shader() const { return shader_; }

    void SetTexture(std::string_view name, const Texture* texture);
    // Null when the property was never set.
    const Texture* GetTexture(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // 0 when the property was never set.
    float GetFloat(std::string_view name) const;

    glm::vec4 color{1.f, 1.f, 1.f, 1.f};

  private:
    const Shader* shader_;
    std::vector<std::pair<std::string, const Texture*>> textures_;
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine
