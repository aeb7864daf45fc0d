#pragma once
// The mode-selection page (page 3). Opening it sets the endless scene's name and single-player mode
// and, 0.01 s later, opens train selection: the main menu's Play leads through it straight to train
// selection for the numbered levels. Its coin read-out shows the stored balance when the page is
// enabled (only once a GameManager exists) and every frame.
//
// Its delayed loads act only while the page is still the one shown: leaving it first cancels them.
#include <span>
#include <string>

#include "frontend/MenuPageBase.h"
#include "frontend/MenuRows.h"
#include "platform/core/Engine.h"

namespace rx {

class ModeSelectionHandler : public MenuPageBase {
 public:
  static constexpr float kForwardSeconds = 0.01f;
  static constexpr float kButtonLoadSeconds = 0.3f;

  static ModeSelectionHandler* Instance();
  // Puts this class's statics back to their process-start values (ResetGameStatics calls this).
  static void ResetStatics() { instance_ = {}; }

  void OnEnable() override;
  void Update() override;

  void OnClickComplete(const std::string& _click) override;
  static std::span<const MenuRow<ModeSelectionHandler>> Rows();

  // Opens train selection if the page is still shown.
  void LoadTrainSelection();

 protected:
  bool LeavesPage(const std::string& _click) const override;

 private:
  static inline InstanceCache<ModeSelectionHandler> instance_;
};

}  // namespace rx
