#pragma once
// The level map (scene "LevelSelectionPage"): thirty level buttons on a map that scrolls sideways,
// each open level with its best stars, each locked one with the lock; a tap on an open level starts it
// through the loading page, Back returns to train selection. The page also holds the unlock panel that
// opens a gate level early (6, 11, 16, 21, 26) for coins or for stars, the rate prompt and the
// hand-over to the store page of "GameUI".
//
// Input goes through OnButtonClick(name) and is accepted according to mPopUpState; every transition
// sets the state to None (no input), plays its animations, keeps the target in _state and enters it
// kTransitionSeconds later (ChangeState). A tap on the map reaches the level buttons by a ray from the
// main camera; keyboard and controller move a focus from level to level (Left/Right, the d-pad, the
// stick) and open the focused level (Return, pad A).
//
// Where the game's rules would strand the player, the page does the sound thing instead:
// - a level starts only from a tap (or the focus), never by itself when the page opens;
// - the unlock panel opens only for the gate that follows the unlocked count; an unlock never lowers
//   the count nor passes the last level;
// - an unlock refused for too few coins closes the panel and hands over to the store page (the page
//   itself is back in Levels, so Back and taps work should the store not open);
// - a level unlocked through the panel loses its lock at once;
// - a level that has no scene in this build shows the lock and a tap on it says so.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ButtonAnims.h"
#include "frontend/LevelMapCamera.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Enums.h"

namespace rx {

class LevelSelectionHandler : public Behaviour {
 public:
  static constexpr float kTransitionSeconds = 0.5f;
  static constexpr float kEntrySeconds = 0.1f;
  static constexpr float kAutoLevelSeconds = 0.5f;
  // From a tap on a level to the scene change (the camera's zoom plays meanwhile).
  static constexpr float kShowPopUpSeconds = 0.5f;
  static constexpr float kDetailsSeconds = 0.1f;
  // How long the "not built yet" note stays (seconds).
  static constexpr float kNoteSeconds = 2.0f;
  // The marker's place beside the current level's button (world units).
  static constexpr float kMarkerX = -0.04f;
  static constexpr float kMarkerY = -0.7f;

  // A gate: the level that the unlock panel opens early, its price and the stars that open it.
  struct Gate {
    int level = 0;  // 0: the unlocked count has no gate
    int coins = 0;
    int stars = 0;
  };

  // A row of the page's dispatch table: in `state`, a click named `name` (or, with `anyLevel`, any
  // name containing "Level" that no other row of the state takes) runs `effect`.
  struct Row {
    e_POPUP_STATE state;
    std::string_view name;
    bool anyLevel;
    void (*effect)(LevelSelectionHandler& page, const std::string& name);
  };

  // ---- Scene references ----
  // Element i is level i + 1: sprite, collider "Level<n>", animator (off), three star children and a
  // LevelDetailsInLevelSelection.
  std::vector<Ref<GameObject>> _LevelsButton;
  // Element 1 is the lock.
  std::vector<std::shared_ptr<Sprite>> _sprites;
  std::vector<std::shared_ptr<Sprite>> _TrainTextures;
  std::vector<std::shared_ptr<Sprite>> _ThemeTextures;
  Ref<ButtonAnims> _LevelPageUI;
  Ref<ButtonAnims> _LevelDetailsPopUp;
  Ref<ButtonAnims> _UnlockUsingStarsPopUp;
  Ref<ButtonAnims> _RatePopUp;
  Ref<GameObject> AllLevels_obj;
  Ref<GameObject> _UnlockLevel6, _UnlockLevel11, _UnlockLevel16, _UnlockLevel21, _UnlockLevel26, _UnlockLevel31,
      _UnlockLevel36, _UnlockLevel41, _UnlockLevel46;
  Ref<Text> _LevelNo, _StopsText, _TimerText, _CoinsText;
  Ref<Text> _StarReqText, _CoinReqText;
  Ref<Image> _TrainSelected, _ThemeSelected;
  Ref<GameObject> _AnimationObj;
  Ref<LevelMapCamera> _cameraScr;
  // Our own: the short note over the map ("Level 7 is not built yet"), the ring around the level the
  // keyboard focus is on, and the game's page in the app store (the rate prompt's RateIt).
  Ref<Text> noteText;
  Vec4 lockedColor{1.0f, 1.0f, 1.0f, 1.0f};  // the tint of a locked button
  Ref<GameObject> focusRing;
  std::string storePageUrl;

  // ---- State ----
  e_POPUP_STATE mPopUpState = e_POPUP_STATE::None;
  e_POPUP_STATE _state = e_POPUP_STATE::None;
  bool isShowUnlockUsingStarsPopUp = false;
  bool openCoinPageOnUnlock = false;
  std::string _currentLevelName;
  static inline bool inRatePop = false;

  static LevelSelectionHandler* Instance();
  // Puts this class's statics back to their process-start values (ResetGameStatics calls this).
  static void ResetStatics() {
    instance_ = {};
    inRatePop = false;
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- Input ----
  void OnButtonClick(const std::string& name);
  static std::span<const Row> Rows();
  // The row OnButtonClick runs for `name` in `state`; null when there is none.
  static const Row* FindRow(e_POPUP_STATE state, std::string_view name);
  void OnLevelClick(const std::string& name);
  void ShowPopUp();
  void OnBackclick();
  void ChangeState();

  // ---- Page start ----
  // 0.1 s after start and after the unlock panel closes: the panel if armed, else the level page.
  void EntryStep();
  void AutomaticLevelStep();

  // ---- The map ----
  void SetUnlockedLevelCount(int totalUnlocked);
  void StarsCount();
  void ReSetAnimationObject();
  void MakeItLarge();
  void SetCoinAndStarData();

  // ---- The unlock panel ----
  void UnlockVisibility(int count);
  void SetLockForImages();
  void ShowUnlockPopUp();
  void OnUnlockUsingCoins();
  void OnUnlockUsingStars();
  void closeUnlockUsingStarsPopUp();

  // ---- Rate prompt and store ----
  void OnShowRatePopUp();
  void CloseRatePopUp();
  void OnShopClick();
  void OnShopClose();
  // The Shop state: opens the store page of "GameUI" (or, without that scene, comes back at once).
  void OpenStorePage();

  // ---- Keyboard and controller ----
  // Moves the focus by `step` levels (kept within the map) and scrolls to it.
  void MoveFocus(int step);
  // Opens the focused level as a tap would; a focused button of the page's UI is pressed instead.
  void OpenFocused();
  int focusedLevel() const { return focusedLevel_; }

  // ---- Rules ----
  // The level number a name stands for: the name without its first five characters as a decimal
  // number; 0 when that is no number.
  static int LevelNumberOf(std::string_view name);
  // The gate that follows unlocked count `count`; level 0 when the count has none within the game.
  static Gate GateOf(int count);
  static bool IsGateLevel(int level);
  // The theme picture of a level (0 … 9).
  static int SetThemeBasedOnLevels(int level);
  // "mm:ss".
  static std::string FormatTime(int seconds);
  // The stored unlocked count (at least 1).
  static int UnlockedCount();
  // The stored best stars of a level, held to 0 … 3.
  static int BestStars(int level);

 private:
  void StartLevel(int level);
  void ShowNote(const std::string& text);
  void HideNote();
  void ShowPanels(bool shown);
  void BindKeys(bool bind);
  GameObject* Button(int level) const;
  std::array<GameObject*, 9> GateMarkers() const;

  // The sprite each button has in the scene, put back when its level opens.
  std::vector<std::shared_ptr<Sprite>> openSprites_;
  std::vector<Vec4> openColors_;
  int chosenLevel_ = 0;  // the level a tap started
  int focusedLevel_ = 0;
  bool keysBound_ = false;
  static inline InstanceCache<LevelSelectionHandler> instance_;
};

}  // namespace rx
