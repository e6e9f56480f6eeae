// Application services: opening a web address, the application identifier,
// quitting, screen size and safe area. Backends report the screen; the game asks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
};

class App {
  public:
    // Opens an https address in the user's browser without a shell: the opener is
    // spawned with the address as its only argument. Anything but a plain https
    // address is refused (and logged); returns whether the opener was started.
    static bool OpenUrl(std::string_view url);
    static bool IsSafeUrl(std::string_view url);
    // Collects the openers that have exited, so none lingers as a zombie; never waits.
    // The run loop calls it once per frame (it costs nothing when no opener is out).
    static void ReapOpeners();
    // Tests replace the spawn (nullptr restores it).
    static void SetUrlHandler(std::function<bool(const std::string&)> handler);

    static const std::string& identifier();
    static void SetIdentifier(std::string id);

    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ClearQuit() { quitRequested_ = false; }

    static glm::ivec2 screenSize() { return screen_; }
    static Rect safeArea();  // whole screen unless a backend says otherwise
    static void SetScreen(glm::ivec2 size) { screen_ = size; }
    static void SetSafeArea(const Rect& r) { safeArea_ = r; }

  private:
    static inline bool quitRequested_ = false;
    static inline glm::ivec2 screen_{540, 960};
    static inline Rect safeArea_{};
};

}  // namespace engine
