// Base of everything attached to a scene node. Lifecycle, in this order:
// Awake (once, when the scene awakens it, active or not), OnEnable (whenever it
// becomes active and enabled), Start (once, before its first Update), Update (each
// frame while active and enabled), OnDisable. Pointer callbacks arrive in the
// frame's input phase.
#pragma once

#include <glm/glm.hpp>

#include "engine/tasks/Task.h"

namespace engine {

class Node;
class Scene;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // Null for a component built on its own (tests of pure logic).
    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the task's first step now; the task ends with this component's node
    // being deactivated, StopTask or StopAllTasks. On an inactive node (or without a
    // scene) nothing runs and the handle is empty.
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle handle);
    void StopAllTasks();
    bool IsTaskRunning(TaskHandle handle) const;

    // Pointer callbacks: a touch went down / up on this node's collider or
    // widget, entered or left it; a click is press and release on the same widget.
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnPointerClick() {}
    // Drags reach only components that say they handle them; points are screen pixels.
    virtual bool HandlesDrag() const { return false; }
    virtual void OnBeginDrag(glm::vec2 px) { (void)px; }
    virtual void OnDrag(glm::vec2 px) { (void)px; }
    virtual void OnEndDrag(glm::vec2 px) { (void)px; }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}

  private:
    friend class Node;
    friend class Scene;

    Scene* scene() const;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
};

}  // namespace engine
