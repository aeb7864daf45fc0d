#pragma once
// The page switcher of the menu scene "GameUI": shows the page objects of one page id at a time,
// swaps the sky between the scene's environments, and lets one menu click at a time wait out
// `navigationTime` (a second tap while one waits is ignored, so a double tap never acts twice).
//
// When the scene starts it opens the page asked for in GlobalVariables::iMenuEnableIndex and then puts
// the index back to the main menu, so that the page asked for once (the store, from train selection's
// coins button) does not come back on every later visit: Home in a level opens the main menu. A race
// that ends asks for page 3 with the race flag still set; that opens the race entry (the race-
// selection page) instead of page 3, whose forwarding would drop the player into the numbered levels.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "state/RouteRecords.h"

namespace rx {

class UIHandler : public Behaviour {
 public:
  // Page ids. The first four are the ones the other scenes ask for; the race-selection page, the
  // free-coins panel and the achievements page are this scene's own.
  static constexpr int kMainMenu = 0;
  static constexpr int kSettings = 1;
  static constexpr int kStore = 2;
  static constexpr int kModeSelection = 3;
  static constexpr int kRaceSelection = 4;
  static constexpr int kFreeCoins = 5;
  static constexpr int kAchievements = 6;

  // One record per page object; several objects may share an id.
  std::vector<UIObject> _UIObject;
  // Seconds between a button press and its effect on the menu pages.
  float navigationTime = 0.25f;
  // At least two; only their sky is used.
  std::vector<EnvironmentInfo> _environmentInfo;
  int currentPage = 0;
  int previousPage = 0;

  // The switcher of the loaded menu scene; null elsewhere.
  static UIHandler* Instance();
  // Puts this class's statics back to their process-start values (ResetGameStatics calls this).
  static void ResetStatics() { instance_ = {}; }

  void Start() override;

  // previousPage takes the old currentPage, currentPage the new id; every page object with that id is
  // activated and every other one deactivated.
  void RequestToEnableObject(int _currentPageID);
  // The scene's sky becomes element eIndex's (the fog takes its horizon colour).
  void RequestToEnvironmentEnable(int eIndex);

  // The page the scene opens on when `requested` was asked for through iMenuEnableIndex.
  static int OpeningPage(int requested);

  // One click at a time: BeginClick is false while another waits; EndClick lets the next one in.
  bool BeginClick();
  void EndClick();
  bool clickPending() const { return clickPending_; }

 private:
  bool clickPending_ = false;
  static inline InstanceCache<UIHandler> instance_;
};

}  // namespace rx
