// Component tasks and enable flag.
#include "engine/scene/Component.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// Tasks are started on the scene's scheduler under the component's own pointer, and the scene is
// reached through the node, so without either the task calls do nothing. Enable changes reach the
// hooks only when awoken on an active node.
Component::~Component() = default;

Scene* Component::scene() const {
    return node_ ? node_->scene() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Raised before the early return below, so a component not yet awoken raises it too.
    if (enabled && scene()) scene()->startScan_ = true;
    if (!awoken_ || !node_ || !node_->activeInHierarchy()) return;
    if (enabled) {
        OnEnable();
    } else {
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

TaskHandle Component::StartTask(Task task) {
    // Like a task of a deactivated node, one started on an inactive node never runs.
    Scene* s = scene();
    // A non-null scene implies a non-null node_.
    if (!s || !node_->activeInHierarchy()) return {};
    return s->scheduler().Start(this, std::move(task));
}

void Component::StopTask(TaskHandle handle) {
    if (Scene* s = scene()) s->scheduler().Stop(handle);
}

void Component::StopAllTasks() {
    if (Scene* s = scene()) s->scheduler().StopAllOf(this);
}

bool Component::IsTaskRunning(TaskHandle handle) const {
    Scene* s = scene();
    return s && s->scheduler().IsRunning(handle);
}

}  // namespace engine
