// The scene: owns the node tree, the frame scheduler and the component list, and
// runs one frame at a time. Frame order: awakening of new components -> input ->
// Start of new components -> Update -> due frame tasks -> end-of-frame tasks -> frame
// hooks (rendering is the backend's, after RunFrame returns). Only one scene exists at a
// time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Scheduler.h"

namespace engine {

class Scene {
  public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    static Scene* Current() { return current_; }

    Node& root() { return *root_; }
    Scheduler& scheduler() { return scheduler_; }

    // A new node under `parent` (the root when null).
    Node& CreateNode(std::string name, Node* parent = nullptr);
    // Builds the template under the root at the given world pose and awakens it.
    Node& Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation);
    // Builds the template under the root in its own pose and awakens it.
    Node& Instantiate(const Template& t);
    // Awake (then OnEnable where active) for every component added since the last
    // call, in the order they were added; components added meanwhile follow.
    void Awaken();

    // Runs at the end of every frame, in the order added, with the unscaled seconds since
    // start-up: the app's services that follow the frame (ads, saving progress).
    void AddFrameHook(std::function<void(double realtime)> hook);

    // One whole frame; `unscaledSeconds` is the real time since the last frame.
    void RunFrame(double unscaledSeconds);

  private:
    friend class Node;
    friend class Component;
    void Register(Component* c);
    void Unregister(Component* c);
    void Dispatch(const PointerEvent& e);

    static inline Scene* current_ = nullptr;

    Scheduler scheduler_;
    std::unique_ptr<Node> root_;
    std::vector<Component*> components_;  // creation order
    std::vector<Component*> pendingAwake_;
    // Awoken but not started (inactive or disabled so far); looked at again only when
    // something became active or enabled, so a large hidden screen costs nothing per frame.
    std::vector<Component*> unstarted_;
    std::vector<Component*> started_;  // start order: the Update walk
    bool startScan_ = false;
    std::vector<PointerEvent> events_;
    std::vector<std::function<void(double)>> frameHooks_;
    bool tearingDown_ = false;
};

}  // namespace engine
