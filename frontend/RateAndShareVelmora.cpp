#include "frontend/RateAndShareVelmora.h"

#include "frontend/MenuPopUp.h"
#include "platform/services/Application.h"
#include "state/SoundController.h"

namespace rx {

RateAndShareVelmora* RateAndShareVelmora::Instance() { return instance_.Get(); }

void RateAndShareVelmora::ShowPanel(int index) {
  if (index >= 0 && static_cast<size_t>(index) < RateNShare.size()) MenuPopUp::Show(RateNShare[static_cast<size_t>(index)].get());
}

void RateAndShareVelmora::HidePanel(int index) {
  if (index >= 0 && static_cast<size_t>(index) < RateNShare.size()) MenuPopUp::Hide(RateNShare[static_cast<size_t>(index)].get());
}

bool RateAndShareVelmora::PanelShown(int index) const {
  return index >= 0 && static_cast<size_t>(index) < RateNShare.size() &&
         MenuPopUp::IsShown(RateNShare[static_cast<size_t>(index)].get());
}

void RateAndShareVelmora::OnClick(const std::string& _click) {
  // A second tap while the panel is already on its way out does nothing (the store page opens once).
  const bool rate = _click.rfind("Rate", 0) == 0;
  if (!PanelShown(rate ? 0 : 1)) return;
  if (SoundController* sound = SoundController::Instance()) sound->OnButtonClick();
  if (_click == "RateButtonYes") {
    Application::OpenURL(storePageUrl);
    HidePanel(0);
  } else if (_click == "RateButtonNo") {
    HidePanel(0);
  } else if (_click == "ShareButtonYes" || _click == "ShareButtonNo") {
    HidePanel(1);
  }
}

}  // namespace rx
