// Which TrueType font the renderers draw text with. The app names the game's font; until it
// does, or when that file is missing, the first font of <resources>/font and then a common
// system font stand in, so development builds still show their text.
#pragma once

#include <string>

namespace engine {

class Fonts {
  public:
    static void SetDefault(std::string ttfPath);
    // The game's own font: read and parsed now, and made the default when it is usable;
    // otherwise false after FontFace's error line naming it (the file is marked broken).
    static bool Require(std::string ttfPath);
    // The file text is drawn with; empty when none of the candidates exists.
    static std::string DefaultPath();
    // Bumped by SetDefault so a renderer knows to load the font again.
    static unsigned version() { return version_; }

  private:
    static inline unsigned version_ = 0;
};

}  // namespace engine
