#pragma once
// The settings page (page 1): the sound switch, whose picture follows the stored setting, the
// "Adverts" switch (AdManager's adverts setting; its label says ON or OFF), the coin read-out (the
// stored balance when the page is enabled), and the switches of the stored display and driver-aid
// settings (StoredSwitches): each press steps its stored value on to the next choice and the
// button's caption names the choice now stored. The readers of those keys live with what they switch
// (the renderer, the FPS read-out, the driver aids); the page only writes them.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "frontend/MenuPageBase.h"
#include "frontend/MenuRows.h"
#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rx {

// One choice of a stored switch: the stored value, and the caption that names it.
struct StoredChoice {
  static constexpr int kAbsent = -1;  // the key deleted: the reader decides (automatic)
  int value;
  std::string_view caption;
};

// A switch of a stored PlayerPrefs int: its button, its key, its choices in the order presses step
// through them, and what the page says about it.
struct StoredSwitch {
  std::string_view button;
  std::string_view key;
  std::span<const StoredChoice> choices;
  int absentMeans;  // the value an absent key stands for, when no choice is kAbsent
  std::string_view label;
  std::string_view note;  // a line under the label, or empty
};

class SettingPageHandler : public MenuPageBase {
 public:
  static constexpr size_t kStoredSwitches = 6;

  Ref<Image> BTN_SOUND;
  std::shared_ptr<Sprite> BTN_SOUND_ON;
  std::shared_ptr<Sprite> BTN_SOUND_OFF;
  // The label of "BTN_ADVERTS".
  Ref<Text> advertsState;
  // The captions of the stored switches' buttons, in StoredSwitches order.
  std::array<Ref<Text>, kStoredSwitches> storedStates;

  static SettingPageHandler* Instance();
  // Puts this class's statics back to their process-start values (ResetGameStatics calls this).
  static void ResetStatics() { instance_ = {}; }

  void OnEnable() override;

  void OnClickComplete(const std::string& _click) override;
  static std::span<const MenuRow<SettingPageHandler>> Rows();

  // The sound button shows the off sprite while the stored setting is muted.
  void ShowSoundState();
  void ShowAdvertsState();

  // Anti-aliasing, FPS counter, stop marker, ghost train, audio coaching, colour-blind signals.
  static std::span<const StoredSwitch> StoredSwitches();
  // The index of the choice the stored value of switch `index` stands for (an unknown value reads as
  // the first choice).
  static size_t StoredChoiceOf(size_t index);
  // Stores the next choice of switch `index` and shows it.
  void StepStoredSwitch(size_t index);
  void ShowStoredStates();

 protected:
  bool LeavesPage(const std::string& _click) const override;

 private:
  static inline InstanceCache<SettingPageHandler> instance_;
};

}  // namespace rx
