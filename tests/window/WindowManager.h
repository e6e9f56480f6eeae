// What a window manager does to a window, for a display that has none (Xvfb): it minimises
// a window and brings it back the way the X conventions have a manager do it, so the
// program sees the same events a desktop sends it.
#pragma once

#include <string>

struct _XDisplay;  // Xlib's Display, kept out of the users' names

namespace window_test {

class WindowManager {
  public:
    // A connection of its own to $DISPLAY, as a manager has.
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool connected() const { return display_ != nullptr; }
    // Finds the top-level window this process shows (by the process id on it); its id in
    // decimal, as xdotool takes it, or empty when there is none.
    std::string FindOwnWindow();
    // Unmaps the window and marks it iconic in its WM_STATE, which the program watches.
    bool Minimise();
    // Maps it again and marks it normal.
    bool Restore();

  private:
    bool SetState(long state);

    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
};

}  // namespace window_test
