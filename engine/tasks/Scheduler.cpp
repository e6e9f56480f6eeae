// Frame task bookkeeping: slots with generations, start-ordered resumption, deferred
// destruction of a task that is stopped while it is running.
#include "engine/tasks/Scheduler.h"

#include <cstdio>
#include <cstdlib>

#include "engine/tasks/FramePool.h"

namespace engine {
namespace {
// Fixed steps of 1/60 s summed in doubles land a hair below round targets such
// as 0.2 s; without the tolerance such a wait would last one frame too long.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.scheduler->SetLeaf(p.slot, p.continuation);
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
    std::fputs("critter-link: a frame task threw an exception\n", stderr);
    std::abort();
}

void* Task::promise_type::operator new(std::size_t size) {
    return FramePool::Allocate(size);
}

void Task::promise_type::operator delete(void* p, std::size_t size) noexcept {
    FramePool::Free(p, size);
}

std::coroutine_handle<> Task::Awaiter::await_suspend(Handle parent) noexcept {
    promise_type& pp = parent.promise();
    promise_type& cp = child.promise();
    cp.scheduler = pp.scheduler;
    cp.slot = pp.slot;
    cp.continuation = parent;
    pp.scheduler->SetLeaf(pp.slot, child);
    return child;
}

void WaitAwaiter::await_suspend(Task::Handle h) const noexcept {
    Task::promise_type& p = h.promise();
    p.scheduler->SetWait(p.slot, h, kind, seconds);
}

// Room for more tasks than a game scene runs at once (a board entry moves every tile, each
// burst flies nine fragments), so starting one in play does not grow the tables.
Scheduler::Scheduler() {
    constexpr std::size_t kReserve = 1024;
    slots_.reserve(kReserve);
    free_.reserve(kReserve);
    order_.reserve(kReserve);
}

Scheduler::~Scheduler() {
    StopAll();
}

TaskHandle Scheduler::Start(Component* owner, Task task) {
    if (!task.Valid()) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.root = task.Release();
    s.leaf = s.root;
    s.owner = owner;
    s.generation += 1;
    if (s.generation == 0) s.generation = 1;
    s.active = true;
    s.running = false;
    s.stopRequested = false;
    s.kind = WaitKind::NextFrame;
    s.waitFrame = frame_;
    s.root.promise().scheduler = this;
    s.root.promise().slot = index;
    ++live_;
    order_.push_back({index, s.generation});
    const TaskHandle handle{index, s.generation};
    Resume(index);
    return handle;
}

void Scheduler::Resume(uint32_t index) {
    slots_[index].running = true;
    std::coroutine_handle<> leaf = slots_[index].leaf;
    leaf.resume();
    // The task may have started others, so the slot vector may have moved.
    Slot& s = slots_[index];
    s.running = false;
    if (s.root.done() || s.stopRequested) Destroy(index);
}

void Scheduler::Destroy(uint32_t index) {
    Slot& s = slots_[index];
    Task::Handle root = s.root;
    s.active = false;
    s.stopRequested = false;
    s.root = {};
    s.leaf = {};
    s.owner = nullptr;
    free_.push_back(index);
    --live_;
    root.destroy();  // last: destructors of the task's locals may start or stop tasks
}

void Scheduler::Stop(TaskHandle handle) {
    if (!IsRunning(handle)) return;
    Slot& s = slots_[handle.slot];
    if (s.running) {
        s.stopRequested = true;  // destroyed when its current step returns
    } else {
        Destroy(handle.slot);
    }
}

void Scheduler::StopAllOf(const Component* owner) {
    if (!owner) return;
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].active && slots_[i].owner == owner) {
            Stop({i, slots_[i].generation});
        }
    }
}

void Scheduler::StopAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].active) Stop({i, slots_[i].generation});
    }
}

bool Scheduler::IsRunning(TaskHandle handle) const {
    if (!handle || handle.slot >= slots_.size()) return false;
    const Slot& s = slots_[handle.slot];
    return s.active && !s.stopRequested && s.generation == handle.generation;
}

void Scheduler::BeginFrame(uint64_t frame, double scaledTime, double realTime) {
    frame_ = frame;
    scaledTime_ = scaledTime;
    realTime_ = realTime;
}

void Scheduler::SetWait(uint32_t index, std::coroutine_handle<> leaf, WaitKind kind,
                        double seconds) {
    Slot& s = slots_[index];
    s.leaf = leaf;
    s.kind = kind;
    s.waitFrame = frame_;
    if (kind == WaitKind::ScaledSeconds) s.until = scaledTime_ + seconds;
    if (kind == WaitKind::RealSeconds) s.until = realTime_ + seconds;
}

void Scheduler::SetLeaf(uint32_t index, std::coroutine_handle<> leaf) {
    slots_[index].leaf = leaf;
}

bool Scheduler::Due(const Slot& s, bool endOfFrame) const {
    if (s.waitFrame >= frame_) return false;
    switch (s.kind) {
        case WaitKind::NextFrame:
            return !endOfFrame;
        case WaitKind::EndOfFrame:
            return endOfFrame;
        case WaitKind::ScaledSeconds:
            return !endOfFrame && scaledTime_ + kTimeTolerance >= s.until;
        case WaitKind::RealSeconds:
            return !endOfFrame && realTime_ + kTimeTolerance >= s.until;
    }
    return false;
}

void Scheduler::ResumePhase(bool endOfFrame) {
    // Tasks started during this pass are appended; they waited in this frame, so
    // Due() skips them.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const Entry e = order_[i];
        const Slot& s = slots_[e.slot];
        if (!s.active || s.generation != e.generation || s.running) continue;
        if (Due(s, endOfFrame)) Resume(e.slot);
    }
    Compact();
}

void Scheduler::ResumeDue() {
    ResumePhase(false);
}
void Scheduler::ResumeEndOfFrame() {
    ResumePhase(true);
}

void Scheduler::Compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const Entry e = order_[i];
        const Slot& s = slots_[e.slot];
        if (s.active && s.generation == e.generation) order_[out++] = e;
    }
    order_.resize(out);
}

}  // namespace engine
