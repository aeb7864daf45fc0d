/*
 * Keeps a table of page callbacks and, on a page change, copies the match out, so clearing the
 * table later leaves that copy intact.
 */
#include "state/GameStates.h"

#include <utility>

namespace rx {

void GameStates::RegisterStates(GAME_STATE state, CurrentState callback) {
  States.try_emplace(state, std::move(callback));
}

void GameStates::SetCurrentStateTO(GAME_STATE state) {
  // Must precede the overwrite below; setting the current page again makes both equal.
  previousState = currentState;
  currentState = state;
  auto it = States.find(state);
  _currentState = it != States.end() ? it->second : CurrentState{};
}

void GameStates::ResetToDefaults() {
  currentState = GAME_STATE::MAIN_MENU;
  previousState = GAME_STATE::MAIN_MENU;
  SetToCurrentState = GAME_STATE::MAIN_MENU;
  _currentState = CurrentState{};
  States.clear();
}

}  // namespace rx
