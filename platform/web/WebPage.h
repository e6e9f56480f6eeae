// What the page adds around the game: sound that starts with the first tap and stops while
// the page is hidden, the browser's back (Android's back key) as the game's back key except
// on the home screen, where it leaves the site, and word to the page when the first frame
// is up.
#pragma once

#include <functional>

namespace engine {

class WebPage {
  public:
    struct Hooks {
        // Whether the back key would leave the game (the home screen): the browser's back
        // then goes on out of the site instead of staying on the page.
        std::function<bool()> backLeaves;
        // The page was hidden (true) or shown again (false); the sound is handled here.
        std::function<void(bool hidden)> visibility;
    };

    // Call once, after the sound device is open. Browsers keep audio suspended until a
    // gesture; the first touchend, click or key resumes it in that very event, so the
    // tap that starts things is already heard. After that gesture a history entry of our
    // own is pushed: the browser's back pops it and becomes the game's back key, and it is
    // pushed again, unless backLeaves says the game is where back leaves it. Before any
    // gesture back leaves as usual, since browsers skip entries pushed without one. A
    // hidden page suspends every audio context; shown again, the ones that were running
    // resume (the game's own switches still decide what is heard).
    static void Install(Hooks hooks);
    // Tells the page the first frame is drawn (it hides its loading screen).
    static void FirstFrameShown();
};

}  // namespace engine
