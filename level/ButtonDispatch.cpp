/*
 * Finds the first table row that fits a press, asks the level controller whether to accept it, and
 * runs the row's action. The click sound is left to the actions themselves.
 */
#include "level/ButtonDispatch.h"

#include "level/GamePlayManager.h"
#include "state/SoundController.h"

namespace rx {

namespace {

bool Matches(const ButtonRow& row, eGAME_STATE state, std::string_view name, const GamePlayManager& level) {
  if (row.state && *row.state != state) return false;
  if (row.name && *row.name != name) return false;
  return !row.when || row.when(level);
}

}  // namespace

void ButtonClick() {
  if (SoundController* s = SoundController::Instance()) s->OnButtonClick();
}

bool DispatchButton(std::initializer_list<std::span<const ButtonRow>> table, eGAME_STATE state,
                    std::string_view name, GamePlayManager& level) {
  for (std::span<const ButtonRow> rows : table) {
    for (const ButtonRow& row : rows) {
      if (!Matches(row, state, name, level)) continue;
      // A refused press still counts as handled; returning true keeps it from falling through to a
      // later row.
      if (!level.TakePress(name, row.once)) return true;
      if (row.action) row.action(level);
      return true;
    }
  }
  return false;
}

}  // namespace rx
