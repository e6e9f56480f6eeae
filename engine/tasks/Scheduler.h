// Runs frame tasks: owns every started coroutine, resumes the due ones in start
// order and destroys them when they end or are stopped.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/tasks/Task.h"

namespace engine {

class Component;

class Scheduler {
  public:
    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the task's first step now; the task belongs to `owner` (may be null).
    TaskHandle Start(Component* owner, Task task);
    void Stop(TaskHandle handle);
    void StopAllOf(const Component* owner);
    void StopAll();
    bool IsRunning(TaskHandle handle) const;
    std::size_t LiveCount() const { return live_; }

    // Frame phases, driven by the scene. Times in seconds since start-up.
    void BeginFrame(uint64_t frame, double scaledTime, double realTime);
    void ResumeDue();
    void ResumeEndOfFrame();

    // Called from the awaiters inside a running task.
    void SetWait(uint32_t slot, std::coroutine_handle<> leaf, WaitKind kind, double seconds);
    void SetLeaf(uint32_t slot, std::coroutine_handle<> leaf);

  private:
    struct Slot {
        Task::Handle root;
        std::coroutine_handle<> leaf;
        Component* owner = nullptr;
        uint32_t generation = 0;
        bool active = false;
        bool running = false;
        bool stopRequested = false;
        WaitKind kind = WaitKind::NextFrame;
        uint64_t waitFrame = 0;
        double until = 0.0;
    };
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };

    void Resume(uint32_t slot);
    void Destroy(uint32_t slot);
    bool Due(const Slot& s, bool endOfFrame) const;
    void ResumePhase(bool endOfFrame);
    void Compact();

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<Entry> order_;  // start order
    std::size_t live_ = 0;
    uint64_t frame_ = 0;
    double scaledTime_ = 0.0;
    double realTime_ = 0.0;
};

}  // namespace engine
