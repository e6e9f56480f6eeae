// Which preference store is current: the built-in in-memory one unless another is installed.
#include "engine/store/PrefsStore.h"

#include "engine/store/MemoryPrefs.h"

namespace engine {
namespace {

// Function-local so a store is usable from other static initialisers.
MemoryPrefs& BuiltIn() {
    static MemoryPrefs store;
    return store;
}

PrefsStore* installed = nullptr;

}  // namespace

PrefsStore& PrefsStore::Current() {
    return installed ? *installed : BuiltIn();
}

void PrefsStore::Install(PrefsStore* store) {
    installed = store;
    // Emptied so a test that restores the built-in store leaves nothing for the next one.
    if (!store) BuiltIn().Clear();
}

}  // namespace engine
