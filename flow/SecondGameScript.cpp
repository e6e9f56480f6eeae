// The second game's card and its two answers.
#include "flow/SecondGameScript.h"

#include "engine/scene/Node.h"
#include "engine/services/App.h"
#include "engine/services/Log.h"

namespace game {

void SecondGameScript::Show() {
    node()->SetActive(true);
}

// The log says why this game ended without a round, for a player who reads it later.
void SecondGameScript::Quit() {
    if (!shown()) return;
    engine::Log::Info("quit at the start: another running game keeps the progress");
    engine::App::Quit();
}

void SecondGameScript::PlayAnyway() {
    if (!shown()) return;
    engine::Log::Info("playing on beside another running game; this game's progress is not saved");
    node()->SetActive(false);
}

bool SecondGameScript::shown() const {
    return node()->activeSelf();
}

}  // namespace game
