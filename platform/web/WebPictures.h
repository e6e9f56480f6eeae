// The board pictures of the browser build, which arrive after the first frame: their names
// and sizes are known at start-up, their pixels come with a second package the page loads
// behind the home screen. Until they are in, a tap shows its press but acts only once they
// are (WebPointer's hold), so no level can open on pictures that are not there and no tap
// is lost; a package that fails to come is the page's to
// retry (its card covers the held canvas), and the hold ends whenever the files arrive.
#pragma once

#include <string>

namespace engine {

class WebPictures {
  public:
    // Reads <root>/deferred.txt ("Images1/00-cat 256 256" per line) and provides each
    // folder's textures without pixels. False, with an error line, when the list is
    // missing or unreadable; then the folders load from files as on the desktop.
    static bool Announce(const std::string& root);
    // Called every frame until it returns true: once the package's files are in the page's
    // file system, fills the textures, lets presses through and tells the page.
    static bool Poll();
};

}  // namespace engine
