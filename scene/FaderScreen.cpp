// The fade veil.
#include "scene/FaderScreen.h"

#include "flow/FaderControl.h"
#include "scene/ScreenTuning.h"

namespace game::screens {

namespace t = tuning;

// Builds a canvas-filling image that starts disabled and fully transparent, then hands it and the
// fade time to the FaderControl on the same node, which is returned.
FaderControl& BuildFader(Node& canvasNode) {
    Node& n = Widget(canvasNode, "Fader", Fill());
    engine::Image& image = Picture(n, nullptr, glm::vec4(glm::vec3(t::kFadeColor), 0.f), true);
    image.SetEnabled(false);
    FaderControl& fader = n.AddComponent<FaderControl>();
    fader.image = &image;
    fader.durationFade = t::kFadeTime;
    return fader;
}

}  // namespace game::screens
