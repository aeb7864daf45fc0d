#pragma once
// The settings page (page 1): the sound switch, whose picture follows the stored setting, the
// "Adverts" switch (AdManager's adverts setting; its label says ON or OFF), and the coin read-out (the
// stored balance when the page is enabled).
#include <memory>
#include <span>
#include <string>

#include "frontend/MenuPageBase.h"
#include "frontend/MenuRows.h"
#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rx {

class SettingPageHandler : public MenuPageBase {
 public:
  Ref<Image> BTN_SOUND;
  std::shared_ptr<Sprite> BTN_SOUND_ON;
  std::shared_ptr<Sprite> BTN_SOUND_OFF;
  // The label of "BTN_ADVERTS".
  Ref<Text> advertsState;

  static SettingPageHandler* Instance();
  // Puts this class's statics back to their process-start values (ResetGameStatics calls this).
  static void ResetStatics() { instance_ = {}; }

  void OnEnable() override;

  void OnClickComplete(const std::string& _click) override;
  static std::span<const MenuRow<SettingPageHandler>> Rows();

  // The sound button shows the off sprite while the stored setting is muted.
  void ShowSoundState();
  void ShowAdvertsState();

 protected:
  bool LeavesPage(const std::string& _click) const override;

 private:
  static inline InstanceCache<SettingPageHandler> instance_;
};

}  // namespace rx
