// URL opening through posix_spawnp with an argument vector, and app-wide values.
#include "engine/services/App.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/services/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

extern char** environ;

namespace engine {
namespace {

std::function<bool(const std::string&)>& Handler() {
    static std::function<bool(const std::string&)> handler;
    return handler;
}

#if !defined(__EMSCRIPTEN__)
// Openers started and not yet reaped. An opener hands the address to the browser and
// exits (or runs as long as the browser, with some desktops), so each is waited for
// without blocking, until it is gone.
std::vector<pid_t>& Openers() {
    static std::vector<pid_t> openers;
    return openers;
}
#endif

std::string& Identifier() {
    static std::string id = "app.critterlink.game";
    return id;
}

#if defined(__EMSCRIPTEN__)
// A new tab, so the game stays open behind the store page; noopener keeps that page from
// reaching back into ours (and so gives no handle to tell a blocked pop-up by).
// clang-format off
EM_JS(int, critter_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
    return 1;
});
// clang-format on
#endif

bool SpawnOpener(const std::string& url) {
#if defined(__EMSCRIPTEN__)
    return critter_open_tab(url.c_str()) != 0;
#else
    const char* opener = "xdg-open";
    char* argv[] = {const_cast<char*>(opener), const_cast<char*>(url.c_str()), nullptr};
    App::ReapOpeners();
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        Log::Error("cannot start xdg-open to open a web page");
        return false;
    }
    Openers().push_back(pid);
    return true;
#endif
}

}  // namespace

bool App::IsSafeUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.size() > 2048) return false;
    if (url.substr(0, scheme.size()) != scheme) return false;
    for (unsigned char ch : url) {
        // Printable ASCII without spaces, quotes or backslashes: percent-encoding
        // covers everything else, and nothing can read as a second argument.
        if (ch <= 0x20 || ch >= 0x7f || ch == '"' || ch == '\'' || ch == '\\' || ch == '`') {
            return false;
        }
    }
    const std::string_view rest = url.substr(scheme.size());
    return !rest.empty() && rest.front() != '/' && rest.front() != '-';
}

bool App::OpenUrl(std::string_view url) {
    if (!IsSafeUrl(url)) {
        Log::Error("refusing to open an address that is not a plain https address");
        return false;
    }
    const std::string u(url);
    if (Handler()) return Handler()(u);
    return SpawnOpener(u);
}

void App::ReapOpeners() {
#if !defined(__EMSCRIPTEN__)
    std::vector<pid_t>& openers = Openers();
    for (std::size_t i = 0; i < openers.size();) {
        const pid_t done = waitpid(openers[i], nullptr, WNOHANG);
        // Reaped now, or no longer ours to wait for.
        if (done == openers[i] || (done < 0 && errno != EINTR)) {
            openers[i] = openers.back();
            openers.pop_back();
        } else {
            ++i;
        }
    }
#endif
}

void App::SetUrlHandler(std::function<bool(const std::string&)> handler) {
    Handler() = std::move(handler);
}

const std::string& App::identifier() {
    return Identifier();
}
void App::SetIdentifier(std::string id) {
    Identifier() = std::move(id);
}

Rect App::safeArea() {
    if (safeArea_.width > 0.f && safeArea_.height > 0.f) return safeArea_;
    return Rect{0.f, 0.f, static_cast<float>(screen_.x), static_cast<float>(screen_.y)};
}

}  // namespace engine
