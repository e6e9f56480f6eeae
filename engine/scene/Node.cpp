// Scene node hierarchy, activity propagation and transforms.
#include "engine/scene/Node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/scene/Scene.h"

namespace engine {

// A node owns its children and components, and holds plain pointers to its parent and scene. Only
// the local transform is stored; world values are recomputed up the parent chain on each call.
// Activity is cached instead, so AddChild, SetParent and SetActive must keep activeInHierarchy_ in
// step with the tree.
Node::Node(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

Node::~Node() {
    // Children first, then components, so a component's destructor may still
    // look at its own node.
    children_.clear();
    // Every component is unregistered while its pointer is still valid, before the first of them
    // is destroyed.
    if (scene_) {
        for (const auto& c : components_) scene_->Unregister(c.get());
    }
    components_.clear();
}

Node& Node::AddChild(std::string name) {
    children_.push_back(std::make_unique<Node>(scene_, std::move(name)));
    Node& child = *children_.back();
    child.parent_ = this;
    // A new child's activeSelf_ is true, so its state is simply its parent's.
    child.activeInHierarchy_ = activeInHierarchy_;
    return child;
}

Node* Node::FindChild(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

Node* Node::FindActive(const std::string& name) {
    if (name_ == name && activeInHierarchy_) return this;
    for (const auto& c : children_) {
        if (Node* found = c->FindActive(name)) return found;
    }
    return nullptr;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (!newParent && scene_) newParent = &scene_->root();
    if (newParent == parent_ || !parent_) return;
    for (const Node* n = newParent; n; n = n->parent_) {
        if (n == this) return;
    }
    // Read before the relink, since world values are computed through the old parent_.
    const glm::vec3 pos = position();
    const glm::quat rot = rotation();
    const glm::vec3 scale = lossyScale();
    const bool wasActive = activeInHierarchy();

    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
    // Ownership is taken out first, as erasing a slot that still held it would destroy this node.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    newParent->children_.push_back(std::move(self));
    parent_ = newParent;
    const bool nowActive = activeSelf_ && parent_->activeInHierarchy_;

    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        const glm::vec3 parentScale = parent_->lossyScale();
        // Inverts lossyScale per axis: world scale 6 under a parent scale of 2 gives local 3.
        localScale_ = scale / parentScale;
    }
    // Moving between two active parents fires no hooks and leaves tasks running.
    if (wasActive != nowActive) NotifyActivity(nowActive);
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent only the flag changes; MarkActivity reads it once that parent
    // becomes active.
    const bool parentActive = !parent_ || parent_->activeInHierarchy_;
    activeSelf_ = active;
    if (parentActive) NotifyActivity(active);
}

void Node::NotifyActivity(bool nowActive) {
    // The whole subtree knows its new state before any component hears of it.
    MarkActivity(nowActive);
    SendActivity(nowActive);
}

void Node::MarkActivity(bool nowActive) {
    activeInHierarchy_ = nowActive;
    for (const auto& ch : children_) {
        // A child switched off itself stays inactive either way, so its whole branch is skipped.
        if (ch->activeSelf_) ch->MarkActivity(nowActive);
    }
}

void Node::SendActivity(bool nowActive) {
    if (nowActive && scene_) scene_->startScan_ = true;
    for (const auto& c : components_) {
        if (!c->awoken_) continue;
        if (nowActive) {
            if (c->enabled_) c->OnEnable();
        } else {
            if (c->enabled_) c->OnDisable();
            // Outside the enabled_ test because SetEnabled(false) leaves tasks running, so a
            // disabled component may still have some.
            if (scene_) scene_->scheduler().StopAllOf(c.get());
        }
    }
    for (const auto& ch : children_) {
        if (ch->activeSelf_) ch->SendActivity(nowActive);
    }
}

void Node::Attach(std::unique_ptr<Component> c) {
    // Set before Register, so the scene receives a component that already knows its node.
    c->node_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (scene_) scene_->Register(raw);
}

glm::quat Node::EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

glm::vec3 Node::QuatToEuler(const glm::quat& q) {
    float y = 0.f, x = 0.f, z = 0.f;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Negative angles move up a full turn, so -90 reads back as 270.
        if (d[i] < 0.f) d[i] += 360.f;
    }
    return d;
}

glm::vec3 Node::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = EulerToQuat(degrees);
}

glm::mat4 Node::LocalMatrix() const {
    // Multiplied in this order, a point is scaled first, then rotated, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Node::WorldMatrix() const {
    return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Node::position() const {
    return glm::vec3(WorldMatrix()[3]);
}

void Node::SetPosition(const glm::vec3& world) {
    localPosition_ =
        parent_ ? glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(world, 1.f)) : world;
}

glm::quat Node::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Node::SetRotation(const glm::quat& world) {
    // Cancels the parent's rotation, so that rotation() multiplies back to `world`.
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

glm::vec3 Node::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Node::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Node::lossyScale() const {
    // A per-axis product that ignores rotation; under a rotated, unevenly scaled parent it can
    // differ from the scale within WorldMatrix().
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

}  // namespace engine
