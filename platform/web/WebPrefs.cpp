// localStorage reads and writes, and the persistent-storage request, through EM_JS.
#include "platform/web/WebPrefs.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Every item as "key\nvalue\n" pairs in one malloc'ed string (freed by the caller), or
// null when the browser refuses storage (reaching localStorage itself can throw).
// clang-format off
EM_JS(char*, critter_storage_dump, (), {
    try {
        var out = "";
        for (var i = 0; i < localStorage.length; ++i) {
            var key = localStorage.key(i);
            var value = localStorage.getItem(key);
            // A line end inside would split the pair; such an item cannot be ours.
            if (key.indexOf("\n") >= 0 || value.indexOf("\n") >= 0) continue;
            out += key + "\n" + value + "\n";
        }
        // lengthBytesUTF8 leaves out the terminating zero, hence the extra byte: one item "a" with
        // value 5 gives "a\n5\n", 4 bytes of text in a 5-byte block.
        var size = lengthBytesUTF8(out) + 1;
        var ptr = _malloc(size);
        stringToUTF8(out, ptr, size);
        return ptr;
    } catch (e) {
        return 0;
    }
});

// Stores the value as decimal text, the form the constructor parses back. A throw from setItem
// becomes 0, so the C++ side sees a plain failure result.
EM_JS(int, critter_storage_set, (const char* key, int value), {
    try {
        localStorage.setItem(UTF8ToString(key), String(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, critter_storage_ask_to_keep, (), {
    var say = function(outcome) { console.log("critter-web: persistent storage " + outcome); };
    var storage = navigator.storage;
    if (!storage || !storage.persist || !storage.persisted) {
        say("unavailable here");
        return;
    }
    // "granted" and "denied" are answers already given. While it is "prompt", Firefox would
    // put the question to the player; Chromium (the one engine with userAgentData) never
    // does. WebKit knows no such permission name and decides by itself, without a prompt.
    var silent = function() {
        if (!navigator.permissions || !navigator.permissions.query) return Promise.resolve("ask");
        return navigator.permissions.query({name: "persistent-storage"}).then(function(status) {
            if (status.state === "granted") return "ask";
            if (status.state === "denied") return "not asked: denied";
            return navigator.userAgentData ? "ask" : "not asked: the browser would prompt";
        }, function() { return "ask"; });
    };
    storage.persisted().then(function(kept) {
        if (kept) return say("already granted");
        return silent().then(function(verdict) {
            if (verdict !== "ask") return say(verdict);
            return storage.persist().then(function(granted) {
                say(granted ? "granted" : "refused by the browser");
            });
        });
    }).catch(function(e) { say("unavailable here (" + e.name + ")"); });
});
// clang-format on

class LocalStorage final : public engine::ItemPrefs::Items {
  public:
    std::optional<std::string> ReadAll() override {
        char* dump = critter_storage_dump();
        if (!dump) return std::nullopt;
        std::string text(dump);
        std::free(dump);
        return text;
    }
    bool Write(const std::string& key, int value) override {
        return critter_storage_set(key.c_str(), value) != 0;
    }
    std::string_view name() const override { return "local storage"; }
};

}  // namespace

namespace engine {

WebPrefs::WebPrefs() : ItemPrefs(std::make_unique<LocalStorage>()) {}

void WebPrefs::AskToKeep() {
    critter_storage_ask_to_keep();
}

}  // namespace engine
