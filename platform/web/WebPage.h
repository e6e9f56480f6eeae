// What the page adds around the game: sound that starts with the first tap and stops while
// the page is hidden, the browser's back (Android's back key) as the game's back key except
// on the home screen, where it leaves the site, a phone on its side (the page's turn card)
// taken as a hidden page, word to the page when the first frame is up, when the music is in
// or when there is no WebGL 2 to draw it with, and the shade behind a card over the bars beside the
// canvas.
#pragma once

#include <functional>

#include <glm/glm.hpp>

namespace engine {

class WebPage {
  public:
    // `backLeaves`: whether the back key would leave the game (the home screen); the
    // browser's back then goes on out of the site instead of staying on the page.
    // Call once, after the sound device is open. Browsers keep audio suspended until a
    // gesture; the first touchend, click or key resumes it in that very event, so the
    // tap that starts things is already heard. After that gesture a history entry of our
    // own is pushed: the browser's back pops it and becomes the game's back key, and it is
    // pushed again, unless backLeaves says the game is where back leaves it. Before any
    // gesture back leaves as usual, since browsers skip entries pushed without one.
    // Hiding the page suspends every audio context in the event itself and posts Hidden to
    // the run loop; as a hidden page gets no animation frames, the loop goes on timer
    // frames (browsers run them about once a second there) until the page is shown again
    // (Visible, animation frames, the contexts that ran resume). The page's "turn your
    // phone" card (Module.sideways, a MediaQueryList) counts as hidden while it is up.
    static void Install(std::function<bool()> backLeaves);
    // Tells the page the first frame is drawn (it hides its loading screen).
    static void FirstFrameShown();
    // Tells the page the music's package is in the game's hands (the last of its downloads).
    static void MusicIn();
    // Tells the page the game cannot start for want of a WebGL 2 context (it shows its
    // card with a Retry).
    static void NoWebGl2();
    // The bars beside a letterboxed canvas are the page's: they take the veil behind a card
    // (straight alpha; transparent when none is up) as the window's own bars do.
    static void ShowVeil(glm::vec4 color);
};

}  // namespace engine
