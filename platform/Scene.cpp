// Scene lifecycle and the frame function.
#include "platform/Scene.h"

#include <algorithm>
#include <cassert>

#include "platform/AdsSdk.h"
#include "platform/PrefsStore.h"
#include "platform/Time.h"

namespace engine {

// Runs one scene: components enter through Register, are woken by Awaken and are then driven by
// RunFrame. A frame advances the clock, wakes pending components, delivers pointer events, starts
// and updates components, then resumes scheduled work and ticks ads and preferences. Instantiate
// wakes what it builds at once, while nodes from CreateNode wait for the next Awaken. The previous
// scene must be destroyed before another is constructed.
Scene::Scene() : root_(std::make_unique<Node>(this, "root")) {
    assert(current_ == nullptr && "only one scene at a time");
    current_ = this;
    Time::Restart();
    Input::Clear();
    events_.reserve(16);
}

Scene::~Scene() {
    // Makes Unregister return at once: the scheduler is stopped as a whole and the lists are about
    // to go.
    tearingDown_ = true;
    scheduler_.StopAll();
    root_.reset();
    current_ = nullptr;
    Input::Clear();
}

Node& Scene::CreateNode(std::string name, Node* parent) {
    return (parent ? *parent : *root_).AddChild(std::move(name));
}

Node& Scene::Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation) {
    Node& n = t.build(*root_);
    n.SetPosition(position);
    n.SetRotation(rotation);
    // Comes after placement, so Awake already sees the final position and rotation.
    Awaken();
    return n;
}

Node& Scene::Instantiate(const Template& t) {
    Node& n = t.build(*root_);
    Awaken();
    return n;
}

void Scene::Register(Component* c) {
    components_.push_back(c);
    pendingAwake_.push_back(c);
}

void Scene::Unregister(Component* c) {
    if (tearingDown_) return;
    scheduler_.StopAllOf(c);
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
    pendingAwake_.erase(std::remove(pendingAwake_.begin(), pendingAwake_.end(), c),
                        pendingAwake_.end());
}

void Scene::Awaken() {
    // Index loop: Awake may add components (they are appended and awakened too).
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        // Copied out, since an append during Awake may move the vector's storage.
        Component* c = pendingAwake_[i];
        c->awoken_ = true;
        c->Awake();
        // Tested after Awake, so a component that disables itself there gets no OnEnable.
        if (c->enabled_ && c->node_->activeInHierarchy()) c->OnEnable();
    }
    pendingAwake_.clear();
}

void Scene::Dispatch(const PointerEvent& e) {
    Node* n = e.target;
    if (!n->activeInHierarchy()) return;
    for (std::size_t i = 0; i < n->componentCount(); ++i) {
        Component& c = n->component(i);
        // Tested per component, so a handler that disables a later one on this node keeps the
        // event from it.
        if (!c.awoken_ || !c.enabled_) continue;
        switch (e.phase) {
            case PointerPhase::Down:
                c.OnPointerDown();
                break;
            case PointerPhase::Up:
                c.OnPointerUp();
                break;
            case PointerPhase::Enter:
                c.OnPointerEnter();
                break;
            case PointerPhase::Exit:
                c.OnPointerExit();
                break;
            case PointerPhase::Click:
                c.OnPointerClick();
                break;
        }
    }
}

void Scene::RunFrame(double unscaledSeconds) {
    Time::Advance(unscaledSeconds);
    scheduler_.BeginFrame(Time::frameCount(), Time::time(), Time::realtimeSinceStartup());
    if (!pendingAwake_.empty()) Awaken();

    Input::BeginFrame(events_);
    for (const PointerEvent& e : events_) Dispatch(e);

    // Components added during these walks are appended and first run next frame.
    const std::size_t count = components_.size();
    // The second bound covers removals during the walk: with count 5 and one component removed,
    // the last index is 3.
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->started_ && c->awoken_ && c->enabled_ && c->node_->activeInHierarchy()) {
            // Not cleared here, so disabling and enabling again does not repeat Start.
            c->started_ = true;
            c->Start();
        }
    }
    // A separate pass, so the Starts of a frame run before its first Update.
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->started_ && c->enabled_ && c->node_->activeInHierarchy()) c->Update();
    }

    scheduler_.ResumeDue();
    scheduler_.ResumeEndOfFrame();
    AdsSdk::Tick(Time::realtimeSinceStartup());
    PrefsStore::Current().Tick(Time::realtimeSinceStartup());
}

}  // namespace engine
