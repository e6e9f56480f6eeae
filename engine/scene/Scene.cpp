// Scene lifecycle and the frame function.
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/tasks/Time.h"

namespace engine {

// The root is built in the initialiser list, before current_ is set, so its constructor must rely
// on the pointer it is given. The assert vanishes in builds with NDEBUG.
Scene::Scene() : root_(std::make_unique<Node>(this, "root")) {
    assert(current_ == nullptr && "only one scene at a time");
    current_ = this;
    Time::Restart();
    Input::Clear();
    events_.reserve(16);
}

// The order matters: the flag makes Unregister return at once while the tree is destroyed, and
// tasks stop before the nodes and components go. current_ is cleared only after the root is gone,
// so destructors can still reach the scene through it.
Scene::~Scene() {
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
    // The pose is set before Awaken, so Awake and OnEnable already see the final position and
    // rotation.
    n.SetPosition(position);
    n.SetRotation(rotation);
    Awaken();
    return n;
}

Node& Scene::Instantiate(const Template& t) {
    Node& n = t.build(*root_);
    Awaken();
    return n;
}

void Scene::AddFrameHook(std::function<void(double realtime)> hook) {
    frameHooks_.push_back(std::move(hook));
}

// Only notes the component; its Awake runs at the next Awaken, either from Instantiate or at the
// start of a frame.
void Scene::Register(Component* c) {
    components_.push_back(c);
    pendingAwake_.push_back(c);
}

// Stops the component's tasks and takes its pointer out of all four lists, since the scene does
// not own components and a pointer left behind would dangle.
void Scene::Unregister(Component* c) {
    if (tearingDown_) return;
    scheduler_.StopAllOf(c);
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
    unstarted_.erase(std::remove(unstarted_.begin(), unstarted_.end(), c), unstarted_.end());
    started_.erase(std::remove(started_.begin(), started_.end(), c), started_.end());
    pendingAwake_.erase(std::remove(pendingAwake_.begin(), pendingAwake_.end(), c),
                        pendingAwake_.end());
}

void Scene::Awaken() {
    // Index loop: Awake may add components (they are appended and awakened too).
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i];
        c->awoken_ = true;
        // Inactive components are queued too; the scan in RunFrame decides whether they can start.
        unstarted_.push_back(c);
        startScan_ = true;
        c->Awake();
        if (c->enabled_ && c->node_->activeInHierarchy()) c->OnEnable();
    }
    pendingAwake_.clear();
    // Every component starts at most once: room for all of them now means a component
    // that first becomes active in play (a pooled burst, a screen) starts without allocating.
    if (started_.capacity() < components_.size()) {
        // Growing to at least double avoids a reallocation for every few additions: with capacity
        // 100 and 101 components, room is made for 200.
        started_.reserve(std::max(components_.size(), 2 * started_.capacity()));
    }
}

// Sends one event to the components of its target node only, without passing it on to parents. The
// target must not be null.
void Scene::Dispatch(const PointerEvent& e) {
    Node* n = e.target;
    if (!n->activeInHierarchy()) return;
    for (std::size_t i = 0; i < n->componentCount(); ++i) {
        Component& c = n->component(i);
        // A component added by an earlier handler in this frame may not be awake yet, so it gets
        // no events.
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
            case PointerPhase::BeginDrag:
                if (c.HandlesDrag()) c.OnBeginDrag(e.position);
                break;
            case PointerPhase::Drag:
                if (c.HandlesDrag()) c.OnDrag(e.position);
                break;
            case PointerPhase::EndDrag:
                if (c.HandlesDrag()) c.OnEndDrag(e.position);
                break;
        }
    }
}

void Scene::RunFrame(double unscaledSeconds) {
    // Time must advance first, because the scheduler is given the new frame's values on the next
    // line.
    Time::Advance(unscaledSeconds);
    scheduler_.BeginFrame(Time::frameCount(), Time::time(), Time::realtimeSinceStartup());
    if (!pendingAwake_.empty()) Awaken();

    Input::BeginFrame(events_);
    for (const PointerEvent& e : events_) Dispatch(e);

    // Components added during these walks are appended and first run next frame.
    if (startScan_) {
        // Cleared before the walk, so a request raised by a Start during the scan survives to the
        // next frame.
        startScan_ = false;
        const std::size_t waiting = unstarted_.size();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < waiting; ++i) {
            Component* c = unstarted_[i];
            if (c->enabled_ && c->node_->activeInHierarchy()) {
                c->started_ = true;
                started_.push_back(c);
                c->Start();
            } else {
                // Components that cannot start yet are packed to the front in order. kept never
                // passes i, so no unread entry is overwritten.
                unstarted_[kept++] = c;
            }
        }
        // Components awoken by a Start wait for the next frame's scan.
        for (std::size_t i = waiting; i < unstarted_.size(); ++i)
            unstarted_[kept++] = unstarted_[i];
        unstarted_.resize(kept);
    }
    // The count is fixed before the walk, so additions wait a frame; the second condition keeps
    // the index in range if an Update shrinks the list.
    const std::size_t count = started_.size();
    for (std::size_t i = 0; i < count && i < started_.size(); ++i) {
        Component* c = started_[i];
        if (c->enabled_ && c->node_->activeInHierarchy()) c->Update();
    }

    // Due tasks resume after every Update and before the end-of-frame tasks, so they see this
    // frame's updated state.
    scheduler_.ResumeDue();
    scheduler_.ResumeEndOfFrame();
    for (const auto& hook : frameHooks_) hook(Time::realtimeSinceStartup());
}

}  // namespace engine
