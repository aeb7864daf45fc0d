#pragma once
// The main menu (page 0). Its coin read-out shows the stored balance when the page is created, when
// it starts and every frame; the gift panel is hidden when it starts.
//
// Besides the buttons of the game's main menu it leads to each way of playing: "BTN_PLAY" (the
// numbered levels, through page 3 and train selection), "BTN_ENDLESS" (train selection, then the
// endless scene) and "BTN_RACE" (the race entry, page 4). Each sets the three mode flags to describe
// the mode; a mode whose scene is not in the game yet shows "coming soon" and stays on the menu.
// "BTN_FREECOINS" opens the free-coins panel (page 5); "BTN_EXIT" asks whether to quit.
#include <span>
#include <string>

#include "frontend/MenuPageBase.h"
#include "frontend/MenuRows.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace rx {

class MenuPopUp;

class MenuPageHandler : public MenuPageBase {
 public:
  Ref<GameObject> giftbox;
  // The quit prompt ("BTN_EXIT_YES", "BTN_EXIT_NO").
  Ref<GameObject> exitPrompt;
  // A short message over the page ("coming soon").
  Ref<MenuPopUp> notice;
  // The maker's developer page in the app store, opened by "BTN_MORE_GAMES".
  std::string moreGamesUrl;

  static constexpr const char* kEndlessComingSoon = "Endless mode is coming soon";
  static constexpr const char* kRaceComingSoon = "Races are coming soon";

  static MenuPageHandler* Instance();
  // Puts this class's statics back to their process-start values (ResetGameStatics calls this).
  static void ResetStatics() { instance_ = {}; }

  void Awake() override;
  void Start() override;
  void Update() override;

  void OnClickComplete(const std::string& _click) override;
  static std::span<const MenuRow<MenuPageHandler>> Rows();

  // Whether the endless and the race scene are in the game.
  static bool EndlessAvailable();
  static bool RaceAvailable();
  void ShowNotice(const std::string& text);

 protected:
  bool LeavesPage(const std::string& _click) const override;

 private:
  static inline InstanceCache<MenuPageHandler> instance_;
};

}  // namespace rx
