// The page glue in JavaScript (EM_JS) and the back key's entry point.
#include "platform/web/WebPage.h"

#include <emscripten/emscripten.h>

#include "platform/Input.h"

extern "C" {
// Called by the page's popstate handler.
EMSCRIPTEN_KEEPALIVE void critter_web_back() {
    engine::Input::QueueBack();
}
}

namespace {

// clang-format off
EM_JS(void, critter_page_install, (), {
    var resume = function() {
        // Emscripten's OpenAL keeps one Web Audio context per AL context.
        if (typeof AL === "undefined" || !AL.contexts) return;
        for (var id in AL.contexts) {
            var ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
            if (ctx && ctx.state === "suspended") {
                ctx.resume().then(function() { console.log("critter-web: audio running"); });
            }
        }
    };
    var trapped = false;
    var trapBack = function() {
        if (trapped) return;
        trapped = true;
        history.pushState({critterBack: true}, "");
        window.addEventListener("popstate", function() {
            _critter_web_back();
            history.pushState({critterBack: true}, "");
        });
    };
    ["touchend", "click", "keydown"].forEach(function(type) {
        document.addEventListener(type, function() { resume(); trapBack(); }, true);
    });
});

EM_JS(void, critter_page_first_frame, (), {
    if (Module["onFirstFrame"]) Module["onFirstFrame"]();
});
// clang-format on

}  // namespace

namespace engine {

void WebPage::Install() {
    critter_page_install();
}

void WebPage::FirstFrameShown() {
    critter_page_first_frame();
}

}  // namespace engine
