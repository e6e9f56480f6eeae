// SIGUSR1 and SIGUSR2 of a traced window run, onto the level timer.
#include "app/TestClockHold.h"

#include <atomic>
#include <csignal>

#include "board/bar.h"
#include "flow/MainObjControl.h"

namespace game {
namespace {

// Set from a signal handler: lock-free, so the handler may store to it.
std::atomic<bool> g_held{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnHold(int) {
    g_held = true;
}

void OnRelease(int) {
    g_held = false;
}

void Take(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

void TestClockHold::Listen() {
    Take(SIGUSR1, OnHold);
    Take(SIGUSR2, OnRelease);
}

void TestClockHold::Apply() {
    MainObjControl* board = MainObjControl::Instant();
    if (board && board->barScript) board->barScript->held = g_held;
}

}  // namespace game
