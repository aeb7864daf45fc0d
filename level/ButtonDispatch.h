#pragma once
// The level's button dispatchers as tables. A row names a level state (or every state), a control's
// object name (or every name) and an optional condition, and carries the action of that press. A press
// runs the action of the first row that matches, reading the row lists in the order given and each list
// top to bottom; a press that no row matches is ignored. A row without an action takes the press and
// does nothing, so it silences every later row it covers.
//
// A one-press row (`once`, for actions that change the level state or start a timed step) acts once
// per situation: a further press of the same name is taken and ignored until the level state changes
// (GamePlayManager::TakePress), so a double tap never starts a step twice.
//
// Both level dispatchers (GamePlayManager::OnButtonClick and its twin LevelEnabler::OnButtonClick) act
// on the level controller, so a row's condition and action receive it.
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "state/Enums.h"

namespace rx {

class GamePlayManager;

struct ButtonRow {
  // nullopt: the row holds in every state.
  std::optional<eGAME_STATE> state;
  // nullopt: the row holds for every name.
  std::optional<std::string_view> name;
  // Checked only once state and name match; nullptr: no condition.
  bool (*when)(const GamePlayManager& level) = nullptr;
  // nullptr: the press is taken and nothing happens.
  void (*action)(GamePlayManager& level) = nullptr;
  // One press per situation (above).
  bool once = false;
};

inline constexpr bool kOnePress = true;

inline constexpr std::optional<eGAME_STATE> kAnyState = std::nullopt;
inline constexpr std::optional<std::string_view> kAnyName = std::nullopt;

// The click sound of a pressed control.
void ButtonClick();

// A row's action that clicks, then runs the level controller's member function `Method`.
template <auto Method>
void ClickThen(GamePlayManager& level) {
  ButtonClick();
  (level.*Method)();
}

// Runs the first row of `table` that matches `state` and `name`; false when none matches.
bool DispatchButton(std::initializer_list<std::span<const ButtonRow>> table, eGAME_STATE state,
                    std::string_view name, GamePlayManager& level);

// The conditions the level's rows share: no tutorial step is shown (IsInstructionAvlaiable clear), and
// the tutorial-complete panel is shown (isTutorialCompletePopUpShow).
bool NoTutorial(const GamePlayManager& level);
bool TutorialPanelShown(const GamePlayManager& level);
// A tutorial volume's message is up and its stop of time is still to come.
bool InstructionStopComing(const GamePlayManager& level);

// The rows both level dispatchers have action for action (camera, horn, the tutorial's OK steps, the
// pause pop-up's resume and sound, home from the failure pop-up, and the share and rate prompts' common
// buttons). Each dispatcher lists them after its own rows.
std::span<const ButtonRow> SharedLevelButtonRows();

}  // namespace rx
