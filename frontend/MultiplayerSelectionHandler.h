#pragma once
// The race-selection page (page 4), the race entry: three race tracks, each opening the race scene
// at once. Its coin read-out shows the stored balance when the page is enabled (only once a
// GameManager exists). Its Back returns to the main menu, where the race is entered; page 3 would
// forward into train selection for the numbered levels.
#include <span>
#include <string>

#include "frontend/MenuPageBase.h"
#include "frontend/MenuRows.h"
#include "platform/core/Engine.h"

namespace rx {

class MenuPopUp;

class MultiplayerSelectionHandler : public MenuPageBase {
 public:
  // A short message over the page ("coming soon" while the race scene is not in the game).
  Ref<MenuPopUp> notice;

  static MultiplayerSelectionHandler* Instance();
  // Puts this class's statics back to their process-start values (ResetGameStatics calls this).
  static void ResetStatics() { instance_ = {}; }

  void OnEnable() override;

  void OnClickComplete(const std::string& _click) override;
  static std::span<const MenuRow<MultiplayerSelectionHandler>> Rows();

  // Race mode, then the race scene ("coming soon" while it is not in the game).
  void StartRace();

 protected:
  bool LeavesPage(const std::string& _click) const override;

 private:
  static inline InstanceCache<MultiplayerSelectionHandler> instance_;
};

}  // namespace rx
