// The fixed set of shader names the game and its renderers share.
#include "engine/render/Shader.h"

#include <array>

namespace engine {

const Shader* Shader::Find(std::string_view name) {
    // "Unlit/BoxletShader": tile faces (_MainTex, _Value highlight). "Unlit/Texture":
    // textured, tinted by _Color (fragments, background). "Unlit/Color": flat colour
    // (the connecting line, tile sides).
    static const std::array<Shader, 3> shaders{Shader("Unlit/BoxletShader"),
                                               Shader("Unlit/Texture"), Shader("Unlit/Color")};
    for (const Shader& s : shaders) {
        if (s.name() == name) return &s;
    }
    return nullptr;
}

}  // namespace engine
