// The frame skeleton every run shares, in the manner of an app description: the loop owns
// start-up, the frame, life-cycle events and teardown once; the window, the page and the
// headless run are backends that feed it events and present its frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Scene.h"
#include "engine/ui/PointerRouter.h"

namespace engine {

enum class LifeEvent {
    Resized,    // framebufferSize holds the new size
    Iconified,  // the window went to the task bar: nothing is seen
    Restored,
    Hidden,  // the page or app went to the background
    Visible,
    QuitRequested,  // the user or the game asked to end; the handler may clear App's quit
};

struct RunEvent {
    LifeEvent kind = LifeEvent::Resized;
    glm::ivec2 framebufferSize{0};  // pixels, Resized only
};

class RunLoop;

// What a platform gives the loop: input and life-cycle events in, frames out.
class RunBackend {
  public:
    virtual ~RunBackend() = default;
    // Handles pending window or page events before the frame: presses and releases go to
    // `router` (aimed at what the last frame showed), life-cycle changes to RunLoop::Post.
    virtual void PollEvents(PointerRouter& router) = 0;
    // The real time this frame stands for (s).
    virtual double FrameSeconds() = 0;
    // Draws and shows the frame; `last` when the run ends after it.
    virtual void Present(Scene& scene, bool last) = 0;
    // Between frames: whatever pacing the platform needs.
    virtual void WaitForNextFrame() {}
    // The user closed the window.
    virtual bool closeRequested() const { return false; }
};

// The app's side of the run; every part may be left empty.
struct RunDesc {
    // Fills the fresh scene (before it is awoken).
    std::function<void(Scene&)> init;
    // Before the scene's frame, after the backend's input: the app's own input. False ends
    // the run without running the frame.
    std::function<bool(Scene&)> input;
    // After the scene's frame, before it is presented. False makes it the last frame.
    std::function<bool(Scene&)> frame;
    // After the frame is shown.
    std::function<void(Scene&)> presented;
    std::function<void(const RunEvent&)> event;
    // Before the scene is torn down (progress is saved right after).
    std::function<void(Scene&)> cleanup;
};

class RunLoop {
  public:
    RunLoop(RunBackend& backend, RunDesc desc);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Builds the scene through `init`, awakens it and opens the pointer routing.
    void Start();
    // Input, the scene's frame (with its frame hooks), present. False once the run is over
    // (window closed, quit not withdrawn, or the app's `input`/`frame` said so).
    bool RunOneFrame();
    void WaitForNextFrame() { backend_.WaitForNextFrame(); }
    // Cleanup, saves progress, tears the scene down. Idempotent.
    void Finish();

    // Queues a life-cycle event for the running loop's next input phase; dropped when no
    // loop runs. Backends call it from their window or page callbacks.
    static void Post(const RunEvent& e);

    Scene* scene() { return scene_.get(); }
    PointerRouter* router() { return router_.get(); }
    uint64_t frames() const { return frames_; }

  private:
    void DeliverPosted();
    // Delivers QuitRequested while a quit stands; true when it still stands afterwards.
    bool QuitStands();

    static inline RunLoop* current_ = nullptr;

    RunBackend& backend_;
    RunDesc desc_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<PointerRouter> router_;
    std::vector<RunEvent> posted_;
    std::vector<RunEvent> delivering_;
    uint64_t frames_ = 0;
};

}  // namespace engine
