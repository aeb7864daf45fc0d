#pragma once
// A registry of callbacks keyed by application page (GAME_STATE), and the page now current. Static
// only; the table starts empty once per process.
#include <functional>
#include <unordered_map>

#include "state/Enums.h"

namespace rx {

class GameStates {
 public:
  using CurrentState = std::function<void()>;

  GameStates() = delete;

  static inline GAME_STATE currentState = GAME_STATE::MAIN_MENU;
  static inline GAME_STATE previousState = GAME_STATE::MAIN_MENU;
  static inline GAME_STATE SetToCurrentState = GAME_STATE::MAIN_MENU;
  // The callback of the current state as found by the last SetCurrentStateTO (empty when none).
  static inline CurrentState _currentState;
  static inline std::unordered_map<GAME_STATE, CurrentState> States;

  // Adds the pair unless `state` is already registered; a later registration is ignored and the first
  // callback stays.
  static void RegisterStates(GAME_STATE state, CurrentState callback);
  // Moves currentState into previousState, makes `state` current and records its callback (or none)
  // in _currentState. The callback is not called.
  static void SetCurrentStateTO(GAME_STATE state);

  // Empties the table and puts the states back as at process start. For test suites only, through
  // ResetGameStatics (level/GameStatics.h); a static added above belongs in it too.
  static void ResetToDefaults();
};

}  // namespace rx
