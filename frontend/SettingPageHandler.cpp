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

const std::array<Row, 6> kRows{{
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
}};

}  // namespace

SettingPageHandler* SettingPageHandler::Instance() { return instance_.Get(); }

std::span<const MenuRow<SettingPageHandler>> SettingPageHandler::Rows() { return kRows; }

void SettingPageHandler::OnEnable() {
  ShowSoundState();
  ShowAdvertsState();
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

bool SettingPageHandler::LeavesPage(const std::string& _click) const {
  const Row* row = FindMenuRow<SettingPageHandler>(kRows, _click);
  return row && row->leavesPage;
}

void SettingPageHandler::OnClickComplete(const std::string& _click) {
  if (const Row* row = FindMenuRow<SettingPageHandler>(kRows, _click)) row->effect(*this);
}

}  // namespace rx
