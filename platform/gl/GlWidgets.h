// Turns the laid-out widgets into sprite quads in drawing order: each enabled image as a
// (texture or plain colour) quad cut by its fill amount, each text as glyphs with its
// shadow or outline beneath. Positions are screen pixels.
#pragma once

#include <vector>

#include "engine/ui/WidgetLayout.h"
#include "platform/gl/GlFont.h"
#include "platform/gl/GlSprites.h"
#include "platform/gl/GlTextureCache.h"

namespace engine {

class GlWidgets {
  public:
    GlWidgets() { glyphs_.reserve(256); }

    // `font` may be null (no font could be loaded): texts are then left out.
    void Add(const WidgetLayout& layout, GlTextureCache& textures, GlFont* font,
             GlSprites& sprites);

  private:
    void AddText(const WidgetLayout::Widget& w, GlFont& font, GlSprites& sprites);

    std::vector<GlFont::Quad> glyphs_;
};

}  // namespace engine
