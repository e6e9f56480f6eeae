// The game state and the input gate that every tap handler consults.
#pragma once

namespace game {

class MainState {
  public:
    enum class State { Home = 0, Ingame = 1, GameOver = 2, Select = 3, Waiting = 4 };

    static inline State state = State::Home;
    // Taps on tiles and the in-game buttons count only while this is true.
    static inline bool allowButton = false;

    static void SetState(State newState) { state = newState; }
    static State GetState() { return state; }
    // Back to the values of a fresh launch (a new scene).
    static void Restore() {
        state = State::Home;
        allowButton = false;
    }
};

}  // namespace game
