// The window manager's part of minimising and restoring, through Xlib.
#include "tests/window/WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace window_test {
namespace {

// The process id a window carries in _NET_WM_PID, or 0.
long ProcessOf(Display* display, Window window) {
    // Asks for a single 32-bit item and accepts it only as a cardinal; a window without the
    // property gives no data of that type, and the result stays 0.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data && items == 1 && format == 32) {
        // Xlib hands over format 32 items as longs, even where a long has 64 bits, hence the cast.
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return pid;
}

}  // namespace

WindowManager::WindowManager() : display_(XOpenDisplay(nullptr)) {}

WindowManager::~WindowManager() {
    if (display_) XCloseDisplay(display_);
}

// Looks only at the direct children of the root, which is where a top-level window sits when no
// manager has put it in a frame. The first match wins.
std::string WindowManager::FindOwnWindow() {
    if (!display_) return {};
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Forgets the earlier window first, so after a failed search Minimise and Restore return
    // false.
    window_ = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !window_; ++i) {
            if (ProcessOf(display_, children[i]) == ::getpid()) window_ = children[i];
        }
    }
    if (children) XFree(children);
    return window_ ? std::to_string(window_) : std::string();
}

// Needs a window from FindOwnWindow. True means the requests went out, not that the program has
// reacted to them.
bool WindowManager::SetState(long state) {
    if (!display_ || !window_) return false;
    // WM_STATE: the state, then the icon window (none).
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    // Format 32 properties are passed as longs, and the count of 2 below is in items, not bytes.
    const long data[2] = {state, static_cast<long>(None)};
    // Unmapping comes before the property change and mapping after it, so the window is off the
    // screen whenever WM_STATE changes.
    if (state == IconicState) XUnmapWindow(display_, window_);
    XChangeProperty(display_, window_, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data), 2);
    if (state == NormalState) XMapWindow(display_, window_);
    // Sends the queued requests and waits until the server has handled them.
    XSync(display_, False);
    return true;
}

bool WindowManager::Minimise() {
    return SetState(IconicState);
}

bool WindowManager::Restore() {
    return SetState(NormalState);
}

}  // namespace window_test
