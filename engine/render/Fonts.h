// Which fonts the renderers draw text with, in the order they are tried for each letter. The
// app names the game's font folder, whose fonts.txt lists them; until it does, the list in
// <resources>/font, then the first font there and then a common system font stand in, so
// development builds still show their text.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Fonts {
  public:
    // The list is "<file> [language...]" per line, the first line the font every text starts
    // from; the languages say whose script a later font carries.
    static constexpr const char* kListFile = "fonts.txt";

    // The fonts <fontDir>/fonts.txt lists, each read and parsed now, become the ones text is
    // drawn with; otherwise false after an error line naming the list or the font (a font is
    // marked broken, as FontFace does).
    static bool Require(const std::string& fontDir);
    // Tries the font that carries `language` (a catalogue code such as "ja" or "zh_CN")
    // right after the first: Japanese and Chinese share code points but not their shapes.
    static void SetLanguage(std::string language);
    // The files text is drawn with, in the order they are tried; empty when none exists.
    static std::vector<std::string> Chain();
    // Bumped whenever the chain changes, so a renderer knows to load the fonts again.
    static unsigned version() { return version_; }

  private:
    static inline unsigned version_ = 0;
};

}  // namespace engine
