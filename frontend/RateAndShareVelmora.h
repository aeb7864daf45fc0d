#pragma once
// The rate and share panels of the main menu: RateNShare[0] is the rate panel, [1] the share panel.
// "RateButtonYes" opens the game's page in the app store and hides the rate panel; "RateButtonNo"
// hides it; both share buttons hide the share panel. A panel already on its way out ignores its
// buttons.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace rx {

class RateAndShareVelmora : public Behaviour {
 public:
  std::vector<Ref<GameObject>> RateNShare;
  // The game's page in the app store.
  std::string storePageUrl;

  static RateAndShareVelmora* Instance();
  // Puts this class's statics back to their process-start values (ResetGameStatics calls this).
  static void ResetStatics() { instance_ = {}; }

  void OnClick(const std::string& _click);
  // What the scene's buttons use to open a panel (0 rate, 1 share).
  void ShowPanel(int index);
  bool PanelShown(int index) const;

 private:
  void HidePanel(int index);

  static inline InstanceCache<RateAndShareVelmora> instance_;
};

}  // namespace rx
