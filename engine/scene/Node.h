// A scene node: name, parent and children, local transform (position, rotation
// as a quaternion, scale), active flag, and the components it owns. Euler angles
// are degrees applied z, then x, then y, as the scene data is authored.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Scene;

class Node {
  public:
    Node(Scene* scene, std::string name);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene* scene() const { return scene_; }

    // --- hierarchy
    Node* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Node& child(std::size_t i) const { return *children_[i]; }
    Node& AddChild(std::string name);
    // Null when no direct child has that name.
    Node* FindChild(const std::string& name) const;
    // The first node of that name, this one or beneath it, depth first, that is active in
    // the hierarchy: what a person could see and tap. Null when there is none.
    Node* FindActive(const std::string& name);
    // Moves the node under `newParent` (the scene root when null); with
    // worldPositionStays the world position, rotation and scale are kept. Moving a node
    // under itself or one of its own descendants is refused: it would cut the branch off
    // the tree and make it its own ancestor.
    void SetParent(Node* newParent, bool worldPositionStays = true);

    // --- activity
    bool activeSelf() const { return activeSelf_; }
    // Kept up to date on every activity or parent change: the frame walks read it for
    // every component every frame.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivating calls OnDisable and stops the frame tasks of every component of
    // this node and its descendants that was active.
    void SetActive(bool active);

    // --- components
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : children_) {
            if (T* t = ch->GetComponentInChildren<T>()) return t;
        }
        return nullptr;
    }
    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t i) const { return *components_[i]; }

    // --- local transform
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) { localRotation_ = q; }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) { localScale_ = s; }

    // --- world transform
    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

  private:
    void Attach(std::unique_ptr<Component> c);
    void NotifyActivity(bool nowActive);
    void MarkActivity(bool nowActive);
    void SendActivity(bool nowActive);

    Scene* scene_;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_ = glm::identity<glm::quat>();
    glm::vec3 localScale_{1.f};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

}  // namespace engine
