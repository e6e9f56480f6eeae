// The browser's preference store: the page's localStorage, one item per key holding the
// value in decimal, the same keys and values as the desktop file's key=value lines.
//
// Every change is written through at once: a page can be closed at any moment and has no
// exit step to flush in. Items that are not ours to read (a key the desktop file would
// refuse, a value that is not a decimal 32-bit integer) are left alone and logged; a
// browser that refuses storage (private modes, quota) leaves the values in memory for the
// session, with one error line.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/store/PrefsStore.h"

namespace engine {

class WebPrefs final : public PrefsStore {
  public:
    WebPrefs();
    WebPrefs(const WebPrefs&) = delete;
    WebPrefs& operator=(const WebPrefs&) = delete;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    // An invalid key is refused with an error line, as the desktop store does.
    void SetInt(std::string_view key, int value) override;

  private:
    std::map<std::string, int, std::less<>> values_;
    bool storageFailed_ = false;  // said once
};

}  // namespace engine
