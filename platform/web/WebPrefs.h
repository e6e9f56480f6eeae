// The browser's preference store: the page's localStorage under the item store's rules
// (ItemPrefs), and the request that the browser keep it through storage pressure.
#pragma once

#include "engine/store/ItemPrefs.h"

namespace engine {

class WebPrefs final : public ItemPrefs {
  public:
    WebPrefs();

    // Asks the browser to keep the site's storage when space runs short, where it answers
    // without a prompt (Chromium and WebKit decide by themselves; Firefox would ask the
    // player, so there only a permission already granted is taken up). The answer comes
    // later, as one console line: "critter-web: persistent storage <outcome>".
    static void AskToKeep();
};

}  // namespace engine
