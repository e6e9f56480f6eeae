// The page glue in JavaScript (EM_JS) and its entry points: back key and visibility.
#include "platform/web/WebPage.h"

#include <emscripten/emscripten.h>

#include "engine/run/RunLoop.h"
#include "engine/scene/Input.h"

namespace {

std::function<bool()> g_backLeaves;
// Timer frames of a hidden page: enough for a pause begun there to finish its fade.
constexpr int kHiddenFrameMs = 250;

}  // namespace

extern "C" {
// Called by the page's popstate handler: 1 when the game took the back key, 0 when the
// browser should go on back out of the site.
EMSCRIPTEN_KEEPALIVE int critter_web_back() {
    if (g_backLeaves && g_backLeaves()) return 0;
    engine::Input::QueueBack();
    return 1;
}

EMSCRIPTEN_KEEPALIVE void critter_web_visibility(int hidden) {
    if (hidden) {
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kHiddenFrameMs);
    } else {
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
    engine::RunLoop::Post({hidden ? engine::LifeEvent::Hidden : engine::LifeEvent::Visible, {}});
}
}

namespace {

// clang-format off
EM_JS(void, critter_page_install, (), {
    // Emscripten's OpenAL keeps one Web Audio context per AL context.
    var contexts = function() {
        var out = [];
        if (typeof AL === "undefined" || !AL.contexts) return out;
        for (var id in AL.contexts) {
            var ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
            if (ctx) out.push(ctx);
        }
        return out;
    };
    // A context can start running with no gesture of ours (a reload after the player has
    // played keeps the browser's permission), so the page remembers which contexts it
    // suspended itself rather than whether it once saw a gesture.
    var ours = [];
    var resumeOne = function(ctx) {
        ctx.resume().then(function() {
            // Hidden again while the resume was in flight: stay silent until it shows.
            if (document.hidden) {
                suspendOne(ctx);
            } else {
                console.log("critter-web: audio running");
            }
        });
    };
    var suspendOne = function(ctx) {
        if (ours.indexOf(ctx) < 0) ours.push(ctx);
        ctx.suspend().then(function() { console.log("critter-web: audio suspended"); });
    };
    var resume = function() {
        if (document.hidden) return;
        contexts().forEach(function(ctx) {
            if (ctx.state === "suspended") resumeOne(ctx);
        });
    };
    var trapped = false;
    var trapBack = function() {
        if (trapped) return;
        trapped = true;
        history.pushState({critterBack: true}, "");
        window.addEventListener("popstate", function() {
            if (_critter_web_back()) {
                history.pushState({critterBack: true}, "");
            } else {
                // Out of the site, as back on any other page's start would.
                trapped = false;
                history.back();
            }
        });
    };
    ["touchend", "click", "keydown"].forEach(function(type) {
        document.addEventListener(type, function() { resume(); trapBack(); }, true);
    });
    // The page's "turn your phone" card covers the whole game, so a phone on its side is
    // away as much as a hidden page: the run hears Hidden once for either, Visible once
    // neither holds. Only a hidden page stops the audio contexts here; the sound device
    // itself is silenced by the run for both.
    var sideways = Module["sideways"];
    var away = false;
    var tell = function() {
        var now = document.visibilityState === "hidden" || !!(sideways && sideways.matches);
        if (now === away) return;
        away = now;
        _critter_web_visibility(now ? 1 : 0);
    };
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") {
            contexts().forEach(function(ctx) {
                if (ctx.state === "running") suspendOne(ctx);
            });
        } else {
            ours.splice(0).forEach(resumeOne);
        }
        tell();
    });
    if (sideways) sideways.addEventListener("change", tell);
    tell();
});

EM_JS(void, critter_page_first_frame, (), {
    if (Module["onFirstFrame"]) Module["onFirstFrame"]();
});

EM_JS(void, critter_page_music_in, (), {
    if (Module["onMusicReady"]) Module["onMusicReady"]();
});

EM_JS(void, critter_page_no_webgl2, (), {
    if (Module["onNoWebGL2"]) Module["onNoWebGL2"]();
});

EM_JS(void, critter_page_veil, (int r, int g, int b, double a), {
    document.documentElement.style.setProperty("--veil", "rgba(" + r + "," + g + "," + b + "," + a + ")");
});
// clang-format on

}  // namespace

namespace engine {

void WebPage::Install(std::function<bool()> backLeaves) {
    g_backLeaves = std::move(backLeaves);
    critter_page_install();
}

void WebPage::FirstFrameShown() {
    critter_page_first_frame();
}

void WebPage::MusicIn() {
    critter_page_music_in();
}

void WebPage::NoWebGl2() {
    critter_page_no_webgl2();
}

void WebPage::ShowVeil(glm::vec4 color) {
    static glm::vec4 shown{0.f};
    if (color == shown) return;
    shown = color;
    const glm::ivec3 rgb = glm::ivec3(glm::round(glm::clamp(glm::vec3(color), 0.f, 1.f) * 255.f));
    critter_page_veil(rgb.x, rgb.y, rgb.z, glm::clamp(color.w, 0.f, 1.f));
}

}  // namespace engine
