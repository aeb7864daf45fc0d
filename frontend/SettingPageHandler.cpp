#include "frontend/SettingPageHandler.h"

#include <array>

#include "frontend/UIHandler.h"
#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "services/AdManager.h"
#include "state/GlobalVariables.h"
#include "state/SoundController.h"

namespace rx {
namespace {

using Row = MenuRow<SettingPageHandler>;

void ToPage(int id) {
  if (UIHandler* pages = UIHandler::Instance()) pages->RequestToEnableObject(id);
}

constexpr int kMuted = 1;

void ToggleSound() {
  if (SoundController* sound = SoundController::Instance()) {
    sound->ChangeSoundState();
    return;
  }
  // A scene without a controller still keeps the setting and the volume right.
  const bool muted = PlayerPrefs::GetInt(GlobalVariables::sSoundsString) == kMuted;
  PlayerPrefs::SetInt(GlobalVariables::sSoundsString, muted ? 0 : kMuted);
  SoundController::CheckForSoundEnable();
}

using Choice = StoredChoice;
constexpr Choice kOffOn[] = {{0, "OFF"}, {1, "ON"}};
constexpr Choice kOnOff[] = {{1, "ON"}, {0, "OFF"}};
constexpr Choice kAntialiasing[] = {{Choice::kAbsent, "AUTO"}, {0, "OFF"}, {2, "2x"}, {4, "4x"}};
constexpr Choice kStopMarker[] = {{Choice::kAbsent, "AUTO"}, {1, "ON"}, {0, "OFF"}};

// The keys are shared with their readers: "Antialiasing" (the renderer, at start), "ShowFps" (the
// FPS read-out), "StopMarker" (automatic: on in the first five levels), "GhostTrain",
// "AudioCoaching", "ColourBlindSignals".
constexpr std::array<StoredSwitch, SettingPageHandler::kStoredSwitches> kStored{{
    {"BTN_ANTIALIASING", "Antialiasing", kAntialiasing, 0, "Anti-aliasing", "applies at next start"},
    {"BTN_SHOW_FPS", "ShowFps", kOffOn, 0, "FPS counter", ""},
    {"BTN_STOP_MARKER", "StopMarker", kStopMarker, 0, "Stop marker", ""},
    {"BTN_GHOST_TRAIN", "GhostTrain", kOnOff, 1, "Ghost train", ""},
    {"BTN_AUDIO_COACHING", "AudioCoaching", kOffOn, 0, "Audio coaching", ""},
    {"BTN_COLOUR_BLIND", "ColourBlindSignals", kOffOn, 0, "Colour-blind signals", ""},
}};

template <size_t I>
void StepStored(SettingPageHandler& p) {
  p.StepStoredSwitch(I);
}

const std::array<Row, 12> kRows{{
    {"BTN_SOUND",
     [](SettingPageHandler& p) {
       ToggleSound();
       p.ShowSoundState();
     }},
    {"BTN_ADVERTS",
     [](SettingPageHandler& p) {
       AdManager::SetAdvertsSetting(!AdManager::AdvertsSetting());
       p.ShowAdvertsState();
     }},
    {"TEX_COINS_PLUS", [](SettingPageHandler&) { ToPage(UIHandler::kStore); }, true},
    {"BTN_BACK", [](SettingPageHandler&) { ToPage(UIHandler::kMainMenu); }, true},
    {"BTN_SHARE", [](SettingPageHandler&) { Debug::Log("BTN_SHARE"); }},
    {"BTN_MORE_GAMES", [](SettingPageHandler&) { Debug::Log("BTN_MORE_GAMES"); }},
    {kStored[0].button, StepStored<0>},
    {kStored[1].button, StepStored<1>},
    {kStored[2].button, StepStored<2>},
    {kStored[3].button, StepStored<3>},
    {kStored[4].button, StepStored<4>},
    {kStored[5].button, StepStored<5>},
}};

}  // namespace

SettingPageHandler* SettingPageHandler::Instance() { return instance_.Get(); }

std::span<const MenuRow<SettingPageHandler>> SettingPageHandler::Rows() { return kRows; }

void SettingPageHandler::OnEnable() {
  ShowSoundState();
  ShowAdvertsState();
  ShowStoredStates();
  ShowCoins();
}

void SettingPageHandler::ShowSoundState() {
  Image* image = BTN_SOUND.get();
  if (!image) return;
  const bool muted = PlayerPrefs::GetInt(GlobalVariables::sSoundsString) == kMuted;
  image->sprite = muted ? BTN_SOUND_OFF : BTN_SOUND_ON;
}

void SettingPageHandler::ShowAdvertsState() {
  // The stored setting, whatever --no-ads does to this run.
  if (Text* label = advertsState.get()) label->text = AdManager::AdvertsSetting() ? "ON" : "OFF";
}

std::span<const StoredSwitch> SettingPageHandler::StoredSwitches() { return kStored; }

size_t SettingPageHandler::StoredChoiceOf(size_t index) {
  const StoredSwitch& s = kStored[index];
  const bool stored = PlayerPrefs::HasKey(s.key);
  if (!stored) {
    for (size_t i = 0; i < s.choices.size(); ++i) {
      if (s.choices[i].value == StoredChoice::kAbsent) return i;
    }
  }
  const int value = stored ? PlayerPrefs::GetInt(s.key) : s.absentMeans;
  for (size_t i = 0; i < s.choices.size(); ++i) {
    if (s.choices[i].value == value) return i;
  }
  return 0;
}

void SettingPageHandler::StepStoredSwitch(size_t index) {
  const StoredSwitch& s = kStored[index];
  const StoredChoice& next = s.choices[(StoredChoiceOf(index) + 1) % s.choices.size()];
  if (next.value == StoredChoice::kAbsent) {
    PlayerPrefs::DeleteKey(s.key);
  } else {
    PlayerPrefs::SetInt(s.key, next.value);
  }
  ShowStoredStates();
}

void SettingPageHandler::ShowStoredStates() {
  for (size_t i = 0; i < kStored.size(); ++i) {
    if (Text* caption = storedStates[i].get()) caption->text = std::string(kStored[i].choices[StoredChoiceOf(i)].caption);
  }
}

bool SettingPageHandler::LeavesPage(const std::string& _click) const {
  const Row* row = FindMenuRow<SettingPageHandler>(kRows, _click);
  return row && row->leavesPage;
}

void SettingPageHandler::OnClickComplete(const std::string& _click) {
  if (const Row* row = FindMenuRow<SettingPageHandler>(kRows, _click)) row->effect(*this);
}

}  // namespace rx
