// Frame tasks: coroutines the scheduler steps once per frame.
//
// Starting a task (Component::StartTask) runs its first step at once, up to its
// first wait, before the call returns. Waits: Seconds (scaled time), RealSeconds
// (unscaled), NextFrame, EndOfFrame; every wait lasts at least until the next
// frame. A task may co_await another Task, which then runs as part of it (its
// first step at once) and is stopped with it.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/tasks/Coroutine.h"

namespace engine {

class Scheduler;

// Identifies a started task; stays safe to use after the task ended (the slot's
// generation no longer matches, so stopping it does nothing).
struct TaskHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 = no task
    explicit operator bool() const { return generation != 0; }
    bool operator==(const TaskHandle&) const = default;
};

enum class WaitKind : uint8_t { NextFrame, EndOfFrame, ScaledSeconds, RealSeconds };

class Task {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        Scheduler* scheduler = nullptr;
        uint32_t slot = 0;
        std::coroutine_handle<> continuation;  // the awaiting task, for nested tasks

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a task runs it inside the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

  private:
    explicit Task(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits the given seconds of scaled game time (stands still while the time scale is 0).
inline WaitAwaiter Seconds(double s) {
    return {WaitKind::ScaledSeconds, s};
}
// Waits the given seconds of unscaled time.
inline WaitAwaiter RealSeconds(double s) {
    return {WaitKind::RealSeconds, s};
}
// Resumes in the next frame's task phase.
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0.0};
}
// Resumes in the next frame, after every task waiting for a frame or for seconds.
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0};
}

}  // namespace engine
