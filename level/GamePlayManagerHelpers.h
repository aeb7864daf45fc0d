#pragma once
// Small helpers and figures that the level controller's source files share (GamePlayManager.cpp and
// GamePlayManager*.cpp, one file per concern). Nothing outside the level controller includes this.
#include <string>
#include <string_view>

#include "level/ButtonDispatch.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "state/GameManager.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "state/SoundController.h"

namespace rx::gameplay {

inline constexpr Vec4 kWhite{1, 1, 1, 1};
inline constexpr Vec4 kRed{1, 0, 0, 1};
inline constexpr Vec4 kGreen{0, 1, 0, 1};
// The pause and exit pop-ups show at once; time stops this much later (s), while the train is held as
// at a station.
inline constexpr float kPauseDelay = 0.8f;

template <class T>
T* FindComponentOn(std::string_view objectName) {
  GameObject* go = GameObject::Find(objectName);
  return go ? go->GetComponent<T>() : nullptr;
}

inline SoundController* Sound() { return SoundController::Instance(); }

// The click sound of a pressed control.
inline void Click() { ButtonClick(); }

inline void SetState(eGAME_STATE state) { GlobalVariables::mGameState = state; }

inline Text* TextOf(GameObject* go) { return go ? go->GetComponent<Text>() : nullptr; }

inline void AddStoredCoins(int amount) { GameManager::AddCoins(amount); }

}  // namespace rx::gameplay
