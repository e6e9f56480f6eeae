// Shaders are found by name; the renderer owns the program behind each name.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Shader {
  public:
    // The shader registered under `name`, or null when there is none. Every shader
    // the renderer knows is registered; the headless renderer knows the same names.
    static const Shader* Find(std::string_view name);

    const std::string& name() const { return name_; }

    explicit Shader(std::string name) : name_(std::move(name)) {}

  private:
    std::string name_;
};

}  // namespace engine
