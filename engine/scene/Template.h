// A template object: a factory that builds a node subtree under the given parent,
// with its components configured. Cloning a template is calling it (Scene::Instantiate).
#pragma once

#include <functional>

namespace engine {

class Node;

struct Template {
    std::function<Node&(Node& parent)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
