// The veil behind cards over the whole window: in a letterboxed window the shade behind the
// pause, result and ad cards darkens the bars beside the game's view as well, or the bars
// would stay bright around a dark centre. Nothing else is ever drawn on a bar, so what a bar
// shows is its own tone under every veil up, one over the other in drawing order.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/WidgetLayout.h"

namespace engine {

struct WindowVeil {
    // The veils laid out in `layout` (enabled images marked veilsWindow), composited into
    // one colour with straight alpha; fully transparent when none is up.
    static glm::vec4 Of(const WidgetLayout& layout);
};

}  // namespace engine
