// A hang guard for tests that wait on another thread or process, or open what could block:
// past its limit it says which test waited for what, ends the child processes it watches
// and ends the test program, so a missed wake-up or a blocking open fails within seconds
// instead of at ctest's timeout.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::test {

class Watchdog {
  public:
    // Many times what the slowest build takes on a loaded two-core machine for any of the
    // scopes guarded, and still far below ctest's limit.
    static constexpr std::chrono::seconds kLimit{10};

    // Guards from now until destruction; `what` names the wait in the message.
    explicit Watchdog(std::string what, std::chrono::seconds limit = kLimit)
        : what_(std::move(what)), limit_(limit), deadline_(Clock::now() + limit) {
        if (const ::testing::TestInfo* info =
                ::testing::UnitTest::GetInstance()->current_test_info()) {
            test_ = std::string(info->test_suite_name()) + "." + info->name();
        }
        thread_ = std::thread([this] { Guard(); });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            disarmed_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // A child that is killed with the test when the time runs out, with its process group
    // when it leads one (a tracer and its tracee), so a hung game does not outlive the test.
    void Watch(pid_t child) {
        std::lock_guard<std::mutex> lock(mutex_);
        children_.push_back(child);
    }

  private:
    using Clock = std::chrono::steady_clock;

    void Guard() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_until(lock, deadline_, [this] { return disarmed_; })) return;
        std::fprintf(stderr,
                     "watchdog: %s still waiting for %s after %lld s: a wait that never ends "
                     "(a missed wake-up, a blocking open?); the test fails here\n",
                     test_.c_str(), what_.c_str(), static_cast<long long>(limit_.count()));
        std::fflush(stderr);
        for (const pid_t child : children_) {
            if (child <= 0) continue;
            ::kill(-child, SIGKILL);
            ::kill(child, SIGKILL);
        }
        // The waiting thread cannot be woken, and exit handlers could wait on it too.
        std::_Exit(1);
    }

    std::string what_;
    std::string test_ = "a test";
    std::chrono::seconds limit_;
    Clock::time_point deadline_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<pid_t> children_;
    bool disarmed_ = false;
    std::thread thread_;
};

}  // namespace engine::test
