// What the page adds around the game: sound that starts with the first tap, the
// browser's back (Android's back key) as the game's back key, and word to the page
// when the first frame is up.
#pragma once

namespace engine {

class WebPage {
  public:
    // Call once, after the sound device is open. Browsers keep audio suspended until a
    // gesture; the first touchend, click or key resumes it in that very event, so the
    // tap that starts things is already heard. After that gesture a history entry of our
    // own is pushed: the browser's back then pops it (Input's back key) and it is pushed
    // again, so back never leaves the page. Before any gesture back leaves as usual,
    // since browsers skip entries pushed without one.
    static void Install();
    // Tells the page the first frame is drawn (it hides its loading line).
    static void FirstFrameShown();
};

}  // namespace engine
