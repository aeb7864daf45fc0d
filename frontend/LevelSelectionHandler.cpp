/*
 * Runs the level map as a state machine: a press on a level button, or the open key on the focused
 * level, reaches OnButtonClick, which looks up a row for the current mPopUpState and runs its
 * effect. A chosen level then passes through OnLevelClick, StartLevel and ShowPopUp to the loading
 * scene, with sSceneToBeLoaded naming the target. The unlocked count is read from PlayerPrefs at
 * each use. Awake records each button's own sprite and tint, which SetUnlockedLevelCount needs
 * later to undo the lock. Start puts the page's keys into the shared control bindings, and
 * OnDestroy takes them out.
 */
#include "frontend/LevelSelectionHandler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "frontend/LevelDetailsInLevelSelection.h"
#include "frontend/MenuModes.h"
#include "frontend/MenuPageBase.h"
#include "frontend/MenuPopUp.h"
#include "frontend/UIHandler.h"
#include "frontend/WorldPress.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ControlBindings.h"
#include "platform/ui/EventSystem.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "state/SoundController.h"

namespace rx {
namespace {

using P = e_POPUP_STATE;
using Page = LevelSelectionHandler;

void Click() {
  if (SoundController* s = SoundController::Instance()) s->OnButtonClick();
}
void Click2() {
  if (SoundController* s = SoundController::Instance()) s->OnButtonClick2();
}

void SetShown(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
// Switches the group's whole object rather than playing its animations; a group with showOnEnable
// slides in anew when it is switched back on.
void SetShown(ButtonAnims* group, bool shown) {
  if (group) group->gameObject()->SetActive(shown);
}

// The rows in the order the page tests them; in Levels "Back", "Shop" and "MoreGames" come before the
// row for level names, so a button of the page whose name held "Level" would still be its own.
const std::array<Page::Row, 10> kRows{{
    {P::Levels, "Back", false,
     [](Page& p, const std::string&) {
       // None has no rows in this table, so a second tap during the 0.5 s before OnBackclick finds
       // nothing to run.
       p.mPopUpState = P::None;
       if (LevelMapCamera* c = p._cameraScr.get()) c->FadeToLoading();
       Click();
       p.Invoke(&Page::OnBackclick, Page::kTransitionSeconds);
     }},
    {P::Levels, "Shop", false,
     [](Page&, const std::string&) {
       Debug::Log("Store Call {OnShopClick()}");
       Click();
     }},
    {P::Levels, "MoreGames", false, [](Page&, const std::string&) { Click(); }},
    {P::Levels, "Level", true,
     [](Page& p, const std::string& name) {
       p.OnLevelClick(name);
       Click2();
     }},
    {P::UnlockUsingStarsPopUp, "Cancel_star", false,
     [](Page& p, const std::string&) {
       p.closeUnlockUsingStarsPopUp();
       Click();
     }},
    {P::UnlockUsingStarsPopUp, "UnlockUsingCoins", false,
     [](Page& p, const std::string&) {
       p.OnUnlockUsingCoins();
       Click();
     }},
    {P::UnlockUsingStarsPopUp, "UnlockUsingStars", false,
     [](Page& p, const std::string&) {
       p.OnUnlockUsingStars();
       Click();
     }},
    {P::ratepop, "Cancel", false,
     [](Page& p, const std::string&) {
       PlayerPrefs::SetInt(GlobalVariables::_sRatingCancel, 1);
       p.mPopUpState = P::Levels;
       p.CloseRatePopUp();
     }},
    {P::ratepop, "RateIt", false,
     [](Page& p, const std::string&) {
       p.CloseRatePopUp();
       PlayerPrefs::SetInt(GlobalVariables::_sRatingString, 1);
       Application::OpenURL(p.storePageUrl);
       p.mPopUpState = P::Levels;
       p.SetCoinAndStarData();
     }},
    // The note over the map is a button of its own so that a tap on it simply hides it.
    {P::Levels, "MapNote", false, [](Page&, const std::string&) {}},
}};

// The same nine levels as the page's _UnlockLevel objects, from 6 to 46 in steps of five.
constexpr std::array<int, 9> kGateLevels{6, 11, 16, 21, 26, 31, 36, 41, 46};

// The theme table: picture and the levels that show it; every level not listed shows picture 0.
struct ThemeRow {
  int picture;
  std::array<int, 7> levels;  // 0 ends the list
};
// No level stands in two rows, so the order of the rows does not matter. Levels 48 and 49 stand in
// none and get picture 0. A row lists at most six levels, which leaves room for its closing 0.
constexpr std::array<ThemeRow, 10> kThemes{{
    {0, {1, 11, 21, 31, 36, 44, 0}},
    {1, {3, 16, 26, 39, 46, 0, 0}},
    {2, {4, 12, 24, 34, 38, 47, 0}},
    {3, {8, 19, 28, 43, 0, 0, 0}},
    {4, {2, 13, 22, 32, 37, 42, 0}},
    {5, {7, 18, 27, 0, 0, 0, 0}},
    {6, {5, 15, 25, 35, 40, 0, 0}},
    {7, {9, 20, 29, 50, 0, 0, 0}},
    {8, {6, 14, 23, 33, 45, 0, 0}},
    {9, {10, 17, 30, 41, 0, 0, 0}},
}};

// These names join a key or pad binding to its callback, and BindKeys finds its own rows by them
// when it unbinds.
constexpr const char* kPrevLevel = "LevelMapPrevious";
constexpr const char* kNextLevel = "LevelMapNext";
constexpr const char* kOpenLevel = "LevelMapOpen";

}  // namespace

LevelSelectionHandler* LevelSelectionHandler::Instance() { return instance_.Get(); }

std::span<const LevelSelectionHandler::Row> LevelSelectionHandler::Rows() { return kRows; }

// Exact names are tried first, so they win over the level pattern wherever they stand in the
// table. In Levels, "Back" matches in the first pass, while "Level7" matches only in the second,
// because it contains "Level". The result points into the constant table and must not be freed.
const LevelSelectionHandler::Row* LevelSelectionHandler::FindRow(e_POPUP_STATE state, std::string_view name) {
  for (const Row& row : kRows) {
    if (row.state == state && !row.anyLevel && row.name == name) return &row;
  }
  for (const Row& row : kRows) {
    if (row.state == state && row.anyLevel && name.find(row.name) != std::string_view::npos) return &row;
  }
  return nullptr;
}

// ---- Lifecycle ---------------------------------------------------------------------------------------

void LevelSelectionHandler::Awake() {
  // On a first run the key is missing and gets 1, which opens level 1.
  if (!PlayerPrefs::HasKey(GlobalVariables::sTotalUnlockedLevels)) PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, 1);
  GlobalVariables::iNextLevelToUnlock = PlayerPrefs::GetInt(ProgressKeys::kNextLevelToUnlock);
  if (Text* t = _StopsText.get()) t->text.clear();
  if (Text* t = _TimerText.get()) t->text.clear();
  SetCoinAndStarData();
  // Both lists get one entry per button, even for an empty slot or a button without a sprite
  // renderer, so that index i stays level i + 1. A null sprite tells SetUnlockedLevelCount to
  // leave that button's picture alone.
  openSprites_.clear();
  openColors_.clear();
  for (const Ref<GameObject>& b : _LevelsButton) {
    SpriteRenderer* r = b.get() ? b->GetComponent<SpriteRenderer>() : nullptr;
    openSprites_.push_back(r ? r->sprite : nullptr);
    openColors_.push_back(r ? r->color : Vec4(1.0f));
  }
  UnlockVisibility(UnlockedCount());
}

void LevelSelectionHandler::Start() {
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::LevelSelection;
  instance_.Set(this);
  inRatePop = false;
  // Input normally opens about 0.6 s after start: EntryStep runs at 0.1 s and its ChangeState 0.5
  // s later. AutomaticLevelStep, at 0.5 s, therefore moves the focus while the state is still
  // None.
  Invoke(&Page::EntryStep, kEntrySeconds);
  SetLockForImages();
  Invoke(&Page::AutomaticLevelStep, kAutoLevelSeconds);
  MakeItLarge();
  // The focus starts where the map opens: on the newest open level.
  focusedLevel_ = std::clamp(UnlockedCount(), 1, std::max(1, static_cast<int>(_LevelsButton.size())));
  BindKeys(true);
}

// The bindings sit in the EventSystem and not in the page, so the page has to take its rows and
// callbacks out itself.
void LevelSelectionHandler::OnDestroy() { BindKeys(false); }

void LevelSelectionHandler::Update() {
  // The ray test: a press on the map reaches the level button under it.
  // A press on the page's own buttons and panels is theirs, not the map's.
  if (mPopUpState == P::LevelDetails || mPopUpState == P::Shop) return;
  Collider* hit = WorldColliderPressed();
  if (!hit) return;
  _currentLevelName = hit->gameObject()->name;
  // Keeps other colliders away from the dispatch. A level name still needs a row in the current
  // state, so a press during a transition does nothing.
  if (!inRatePop && _currentLevelName.find("Level") != std::string::npos) OnButtonClick(_currentLevelName);
}

// ---- Input -------------------------------------------------------------------------------------------

void LevelSelectionHandler::OnButtonClick(const std::string& name) {
  if (const Row* row = FindRow(mPopUpState, name)) row->effect(*this, name);
}

// "Level12" gives 12. A name of five characters or fewer, text after the digits as in "Level7b", a
// negative number and one too large for an int all give 0, which OnLevelClick turns away. The
// first five characters are skipped without being compared.
int LevelSelectionHandler::LevelNumberOf(std::string_view name) {
  if (name.size() <= 5) return 0;
  int n = 0;
  const char* first = name.data() + 5;
  const char* last = name.data() + name.size();
  auto [end, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || end != last || n < 0) return 0;
  return n;
}

void LevelSelectionHandler::OnLevelClick(const std::string& name) {
  const int n = LevelNumberOf(name);
  Debug::Log(std::to_string(n) + "selectedLevel");
  if (n <= 0 || n > static_cast<int>(_LevelsButton.size())) return;
  GameObject* button = Button(n);
  const auto* details = button ? button->GetComponent<LevelDetailsInLevelSelection>() : nullptr;
  const std::string scene = "Level" + std::to_string(n);
  // Comes before the lock test, so a tap on a locked level that has no scene still brings up the
  // note, while a locked level that does exist is passed over without one. A button without a
  // details component is judged by its scene alone.
  if ((details && !details->built) || SceneRegistry::IndexOf(scene) < 0) {
    ShowNote("Level " + std::to_string(n) + " is not built yet");
    return;
  }
  if (n > UnlockedCount()) return;
  Debug::Log("OnLevelClick" + std::to_string(n));
  StartLevel(n);
}

// iCurrentLevel has to be set before ReSetAnimationObject, which places the marker by it. The
// state None keeps further taps out for the 0.5 s until ShowPopUp, and chosenLevel_ carries the
// choice there.
void LevelSelectionHandler::StartLevel(int level) {
  GlobalVariables::iCurrentLevel = level;
  chosenLevel_ = level;
  focusedLevel_ = level;
  mPopUpState = P::None;
  HideNote();
  ReSetAnimationObject();
  Invoke(&Page::ShowPopUp, kShowPopUpSeconds);
}

void LevelSelectionHandler::ShowPopUp() {
  mPopUpState = P::None;
  if (ButtonAnims* page = _LevelPageUI.get()) page->ReverseAll();
  // Without an earlier tap chosenLevel_ is 0, and the current level is used instead.
  const int n = chosenLevel_ > 0 ? chosenLevel_ : GlobalVariables::iCurrentLevel;
  GameObject* button = Button(n);
  // With no camera or no button the zoom is left out, but the level is still loaded.
  if (LevelMapCamera* c = _cameraScr.get(); c && button) {
    const Vec3 at = button->transform()->position();
    c->ChangeCameraToSelected(at.x, at.y);
  }
  if (Text* t = _LevelNo.get()) t->text = "Level  " + std::to_string(n);
  const int train = GlobalVariables::i_CurrentTrainSelected;
  // A train index outside the picture list leaves the image as it is instead of reading past the
  // list.
  if (Image* img = _TrainSelected.get(); img && train >= 0 && train < static_cast<int>(_TrainTextures.size())) {
    img->sprite = _TrainTextures[static_cast<size_t>(train)];
  }
  // The theme comes from the table or is 0, so it is never negative and only the upper bound needs
  // a test.
  const int theme = SetThemeBasedOnLevels(n);
  if (Image* img = _ThemeSelected.get(); img && theme < static_cast<int>(_ThemeTextures.size())) {
    img->sprite = _ThemeTextures[static_cast<size_t>(theme)];
  }
  const auto* details = button ? button->GetComponent<LevelDetailsInLevelSelection>() : nullptr;
  const int stops = details ? details->mi_StopsCount : 0;
  const int seconds = details ? details->mi_TimerCountinSec : 0;
  Ref<Text> stopsText = _StopsText;
  Ref<Text> timerText = _TimerText;
  // Captures the labels and the finished numbers, so the delayed step reads nothing from the page;
  // each label is tested again when it runs.
  ScheduleInvoke("LevelSelectionHandler::FillDetails", [stopsText, timerText, stops, seconds] {
    if (Text* t = stopsText.get()) t->text = std::to_string(stops);
    if (Text* t = timerText.get()) t->text = FormatTime(seconds);
  }, kDetailsSeconds, -1.0f);
  // Runs about 0.6 s after the tap: 0.5 s until ShowPopUp and 0.1 s here. LoadScene opens the
  // common loading scene, so the level itself travels in sSceneToBeLoaded. n is captured by value,
  // and a later change of chosenLevel_ cannot redirect the load.
  ScheduleInvoke("LevelSelectionHandler::LeaveForLevel", [this, n] {
    _state = P::LevelDetails;
    mPopUpState = P::None;
    if (LevelMapCamera* c = _cameraScr.get()) c->FadeToLoading();
    GlobalVariables::sSceneToBeLoaded = "Level" + std::to_string(n);
    PlayerPrefs::SetInt(ProgressKeys::kCurrentLevelPlayerpref, n);
    Debug::Log(GlobalVariables::sSceneToBeLoaded);
    SceneManager::LoadScene(MenuModes::kLoadingScene);
  }, kDetailsSeconds, -1.0f);
}

void LevelSelectionHandler::OnBackclick() {
  GlobalVariables::sSceneToBeLoaded = MenuModes::kTrainSelectionScene;
  SceneManager::LoadScene(MenuModes::kLoadingScene);
}

// Takes the value _state has when the delay ends, not when the call was scheduled, so _state must
// hold the target by then.
void LevelSelectionHandler::ChangeState() { mPopUpState = _state; }

// ---- Page start --------------------------------------------------------------------------------------

void LevelSelectionHandler::EntryStep() {
  mPopUpState = P::None;
  if (isShowUnlockUsingStarsPopUp) {
    _state = P::UnlockUsingStarsPopUp;
    ShowUnlockPopUp();
    // Disarmed after one showing, so that the EntryStep after the panel closes brings the level
    // page.
    isShowUnlockUsingStarsPopUp = false;
  } else {
    _state = P::Levels;
    if (ButtonAnims* page = _LevelPageUI.get()) page->CallAllAnims();
  }
  Invoke(&Page::ChangeState, kTransitionSeconds);
}

// A level starts only when the player picks it: instead of opening the next level by itself (which,
// once every level is open, would leave the player no choice), the step puts the focus on it.
void LevelSelectionHandler::AutomaticLevelStep() {
  const int next = GlobalVariables::iNextLevelToUnlock;
  if (inRatePop || next <= 0 || next > static_cast<int>(_LevelsButton.size())) return;
  // Someone on level 3 with 5 levels open is replaying, so the focus stays where Start put it.
  if (GlobalVariables::iCurrentLevel < UnlockedCount()) return;
  // The focus never goes past the open levels: with next 8 and 7 unlocked it lands on 7.
  focusedLevel_ = std::min(next, UnlockedCount());
  if (LevelMapCamera* c = _cameraScr.get()) {
    if (GameObject* b = Button(focusedLevel_)) c->ScrollTo(b->transform()->position().x);
  }
}

// ---- The map -----------------------------------------------------------------------------------------

int LevelSelectionHandler::UnlockedCount() {
  // A missing key, a stored 0 and a negative value all come out as 1, so the count never closes
  // level 1.
  return std::max(1, PlayerPrefs::GetInt(GlobalVariables::sTotalUnlockedLevels, 1));
}

// The result picks a star child in SetUnlockedLevelCount, hence the clamp: a stored 5 counts as 3.
int LevelSelectionHandler::BestStars(int level) {
  return std::clamp(PlayerPrefs::GetInt(ProgressKeys::KivraStarLevel(level)), 0, 3);
}

// Sets each button anew from the count and the stored stars, so it can be called again after an
// unlock. Empty slots are skipped without shifting the level numbers.
void LevelSelectionHandler::SetUnlockedLevelCount(int totalUnlocked) {
  for (size_t i = 0; i < _LevelsButton.size(); ++i) {
    GameObject* button = _LevelsButton[i].get();
    if (!button) continue;
    const int level = static_cast<int>(i) + 1;
    const auto* details = button->GetComponent<LevelDetailsInLevelSelection>();
    // A button without a details component counts as built; one marked as not built stays locked
    // whatever the count.
    const bool open = level <= totalUnlocked && (!details || details->built);
    Transform* t = button->transform();
    // Turns off the first three children, the stars, and leaves further children alone. At most
    // one of them comes back on below.
    for (int c = 0; c < std::min(3, t->childCount()); ++c) t->GetChild(c)->gameObject()->SetActive(false);
    SpriteRenderer* sprite = button->GetComponent<SpriteRenderer>();
    if (open) {
      // A level opened while the page is shown (the unlock panel) loses its lock at once.
      if (sprite && i < openSprites_.size() && openSprites_[i]) {
        sprite->sprite = openSprites_[i];
        sprite->color = openColors_[i];
      }
      const int stars = BestStars(level);
      // Each child stands for a whole star count: 2 stars show child 1 alone, and 0 stars show
      // none.
      if (stars > 0 && stars <= t->childCount()) t->GetChild(stars - 1)->gameObject()->SetActive(true);
    } else if (sprite && _sprites.size() > 1) {
      // Needs at least two sprites in the list; with fewer, a locked button keeps the picture it
      // has.
      sprite->sprite = _sprites[1];
      sprite->color = lockedColor;
    }
  }
  StarsCount();
  UnlockVisibility(totalUnlocked);
  ReSetAnimationObject();
}

void LevelSelectionHandler::StarsCount() {
  // The total is built from zero each time, so repeated calls count nothing twice. The sum runs in
  // 64 bits and is clamped before it is stored as an int, so large stored values cannot wrap it.
  long long total = 0;
  for (int level = 1; level <= GlobalVariables::iTotalLevels; ++level) {
    total += PlayerPrefs::GetInt(GlobalVariables::sStarsGainedInEachLevel + std::to_string(level));
  }
  PlayerPrefs::SetInt(GlobalVariables::sTotalStarsGained, static_cast<int>(std::clamp<long long>(total, 0, 2147483647LL)));
}

void LevelSelectionHandler::ReSetAnimationObject() {
  // Raises the shared current level itself, not a local copy, so later readers also see at least
  // 1.
  if (GlobalVariables::iCurrentLevel <= 0) GlobalVariables::iCurrentLevel = 1;
  GameObject* marker = _AnimationObj.get();
  GameObject* button = Button(GlobalVariables::iCurrentLevel);
  if (!marker || !button) return;
  // A button at (3, 2) puts the marker at (2.96, 1.3) with the same z.
  marker->transform()->SetPosition(button->transform()->position() + Vec3(kMarkerX, kMarkerY, 0.0f));
}

// Switches every button animator off before switching one on, so a call after an unlock moves the
// effect to the newest open level. With 35 unlocked and 30 buttons it picks 30; with no buttons
// Button(0) returns null and nothing happens.
void LevelSelectionHandler::MakeItLarge() {
  for (const Ref<GameObject>& b : _LevelsButton) {
    if (Animator* a = b.get() ? b->GetComponent<Animator>() : nullptr) a->SetEnabled(false);
  }
  if (GameObject* b = Button(std::min(UnlockedCount(), static_cast<int>(_LevelsButton.size())))) {
    if (Animator* a = b->GetComponent<Animator>()) a->SetEnabled(true);
  }
}

// Sets the coin label from the stored balance, so a change has to be saved before this call to
// show.
void LevelSelectionHandler::SetCoinAndStarData() {
  if (Text* t = _CoinsText.get()) t->text = MenuPageBase::FormatCoins(PlayerPrefs::GetInt(ProgressKeys::kTotalCoinsAvaliable));
}

// ---- Rate prompt and store ---------------------------------------------------------------------------

// The page's own elements show and hide together; the pop-ups (details, unlock panel, rate prompt)
// only ever hide here and show through their own operations, so that no backdrop stays over the map.
void LevelSelectionHandler::ShowPanels(bool shown) {
  SetShown(_LevelPageUI.get(), shown);
  SetShown(AllLevels_obj.get(), shown);
  if (shown) return;
  for (ButtonAnims* popUp : {_LevelDetailsPopUp.get(), _UnlockUsingStarsPopUp.get(), _RatePopUp.get()}) {
    // Pop-ups that are already off are left alone, so Hide runs only for one that is on.
    if (popUp && popUp->gameObject()->activeSelf()) MenuPopUp::Hide(popUp->gameObject());
  }
}

void LevelSelectionHandler::OnShowRatePopUp() {
  // Once RateIt has been chosen, the prompt does not come up again.
  if (PlayerPrefs::GetInt(GlobalVariables::_sRatingString) == 1) return;
  mPopUpState = P::ratepop;
  // Must come before Show, because ShowPanels(false) also hides a rate prompt that is on.
  ShowPanels(false);
  if (ButtonAnims* rate = _RatePopUp.get()) {
    MenuPopUp::Show(rate->gameObject());
    Debug::Log("a rate enable----");
  }
  // Sets the state a second time after 0.5 s, in case a ChangeState still pending from an earlier
  // transition has replaced it meanwhile.
  ScheduleInvoke("LevelSelectionHandler::HoldRatePop", [this] { mPopUpState = P::ratepop; }, kTransitionSeconds, -1.0f);
  GlobalVariables::mGameState = eGAME_STATE::Rate;
  inRatePop = true;
}

void LevelSelectionHandler::CloseRatePopUp() {
  inRatePop = false;
  // If the prompt closes within 0.5 s of opening, the pending step would otherwise set ratepop
  // again, and the map would ignore taps with no prompt on the screen.
  CancelInvokeKey("LevelSelectionHandler::HoldRatePop");
  ShowPanels(true);
  if (ButtonAnims* rate = _RatePopUp.get()) MenuPopUp::Hide(rate->gameObject());
  GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
}

// Two waits of 0.5 s follow each other, so the store is asked for about 1 s after the call. The
// state is None until ChangeState enters Shop.
void LevelSelectionHandler::OnShopClick() {
  ShowPanels(false);
  mPopUpState = P::None;
  if (ButtonAnims* page = _LevelPageUI.get()) page->ReverseAll();
  ScheduleInvoke("LevelSelectionHandler::ToShop", [this] {
    Debug::Log("Store");
    _state = P::Shop;
    Invoke(&Page::ChangeState, kTransitionSeconds);
    Invoke(&Page::OpenStorePage, kTransitionSeconds);
  }, kTransitionSeconds, -1.0f);
}

void LevelSelectionHandler::OpenStorePage() {
  // A negative index means the menu scene is not registered; the page then brings itself back
  // instead of loading.
  if (SceneRegistry::IndexOf(MenuModes::kMenuScene) < 0) {
    OnShopClose();
    return;
  }
  GlobalVariables::iMenuEnableIndex = UIHandler::kStore;
  SceneManager::LoadScene(MenuModes::kMenuScene);
}

// The panels return at once, the page's elements slide in after 0.5 s, and input opens after
// another 0.5 s, when ChangeState enters Levels.
void LevelSelectionHandler::OnShopClose() {
  ShowPanels(true);
  mPopUpState = P::None;
  ScheduleInvoke("LevelSelectionHandler::FromShop", [this] {
    _state = P::Levels;
    if (ButtonAnims* page = _LevelPageUI.get()) page->CallAllAnims();
    Invoke(&Page::ChangeState, kTransitionSeconds);
  }, kTransitionSeconds, -1.0f);
}

// ---- Keyboard and controller -------------------------------------------------------------------------

void LevelSelectionHandler::BindKeys(bool bind) {
  ControlBindings& bindings = EventSystem::Current().bindings();
  // The rows go in once only; binding again while bound just replaces the callbacks.
  if (bind && !keysBound_) {
    // Works on a copy of the whole table and puts it back extended, so the bindings already there
    // are kept.
    std::vector<ControlBinding> table = bindings.table();
    using B = ControlBinding;
    for (const B& b : {B::OnKey(Key::Left, kPrevLevel, ControlAction::Callback),
                       B::OnPad(PadButton::DPadLeft, kPrevLevel, ControlAction::Callback),
                       B::OnKey(Key::Right, kNextLevel, ControlAction::Callback),
                       B::OnPad(PadButton::DPadRight, kNextLevel, ControlAction::Callback),
                       B::OnKey(Key::Return, kOpenLevel, ControlAction::Callback),
                       B::OnPad(PadButton::A, kOpenLevel, ControlAction::Callback)}) {
      table.push_back(b);
    }
    bindings.SetTable(std::move(table));
  }
  if (bind) {
    // The callbacks hold a Ref instead of a bare this and test it at each press before they use
    // the page.
    Ref<LevelSelectionHandler> self(this);
    bindings.SetCallback(kPrevLevel, [self] { if (LevelSelectionHandler* p = self.get()) p->MoveFocus(-1); });
    bindings.SetCallback(kNextLevel, [self] { if (LevelSelectionHandler* p = self.get()) p->MoveFocus(1); });
    bindings.SetCallback(kOpenLevel, [self] { if (LevelSelectionHandler* p = self.get()) p->OpenFocused(); });
    keysBound_ = true;
    return;
  }
  // Unbinding a page that never bound its keys leaves the shared bindings untouched.
  if (!keysBound_) return;
  keysBound_ = false;
  bindings.SetCallback(kPrevLevel, {});
  bindings.SetCallback(kNextLevel, {});
  bindings.SetCallback(kOpenLevel, {});
  std::vector<ControlBinding> table = bindings.table();
  // Removes rows by control name, so those with other names stay in the table.
  std::erase_if(table, [](const ControlBinding& b) {
    return b.control == kPrevLevel || b.control == kNextLevel || b.control == kOpenLevel;
  });
  bindings.SetTable(std::move(table));
}

void LevelSelectionHandler::MoveFocus(int step) {
  if (mPopUpState != P::Levels || _LevelsButton.empty()) return;
  // OpenFocused serves a focused control before the map, so the UI focus is hidden once the player
  // moves among the levels.
  EventSystem::Current().focus().Hide();
  // Stops at both ends instead of wrapping: on level 30 of 30 a step of 1 stays at 30. A step of 0
  // just shows the ring in its place. Locked levels can take the focus too.
  focusedLevel_ = std::clamp(focusedLevel_ + step, 1, static_cast<int>(_LevelsButton.size()));
  GameObject* button = Button(focusedLevel_);
  if (!button) return;
  const Vec3 at = button->transform()->position();
  if (GameObject* ring = focusRing.get()) {
    ring->SetActive(true);
    ring->transform()->SetPosition(Vec3(at.x, at.y, at.z - 0.05f));
  }
  if (LevelMapCamera* c = _cameraScr.get()) c->ScrollTo(at.x);
}

void LevelSelectionHandler::OpenFocused() {
  EventSystem& events = EventSystem::Current();
  if (GameObject* control = events.focus().focused()) {
    // Return on a focused button of the page (Back, the panels' buttons) presses that button.
    const int pointer = EventSystem::kVirtualPointerBase + UiFocus::kPointerOffset + 1;
    // The pointer is released only after a press that was accepted, so each press made here gets
    // its release.
    if (events.PressControl(control, pointer)) events.ReleasePointer(pointer, true);
    return;
  }
  if (mPopUpState != P::Levels || focusedLevel_ <= 0) return;
  if (GameObject* ring = focusRing.get(); ring && !ring->activeSelf()) {
    MoveFocus(0);  // the first press shows where the focus is
    return;
  }
  // Takes the same way as a tap, so the tests for lock and scene in OnLevelClick hold for keyboard
  // and controller too.
  OnButtonClick("Level" + std::to_string(focusedLevel_));
}

// ---- Helpers -----------------------------------------------------------------------------------------

int LevelSelectionHandler::SetThemeBasedOnLevels(int level) {
  for (const ThemeRow& row : kThemes) {
    for (int l : row.levels) {
      if (l == 0) break;
      if (l == level) return row.picture;
    }
  }
  return 0;
}

// 125 gives "02:05", and a negative time gives "00:00". Minutes are not folded into hours, so 6000
// gives "100:00"; even the largest int fits the 16 characters.
std::string LevelSelectionHandler::FormatTime(int seconds) {
  seconds = std::max(0, seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

void LevelSelectionHandler::ShowNote(const std::string& text) {
  Text* note = noteText.get();
  if (!note) return;
  note->text = text;
  note->gameObject()->SetActive(true);
  // Drops the timer of an earlier note; otherwise a second note shown 1.5 s after the first would
  // vanish after 0.5 s instead of 2 s.
  CancelInvoke(&Page::HideNote);
  Invoke(&Page::HideNote, kNoteSeconds);
}

void LevelSelectionHandler::HideNote() {
  if (Text* note = noteText.get()) note->gameObject()->SetActive(false);
}

// Level 1 is element 0. A level outside the map and an empty slot both give null, so callers need
// a single test.
GameObject* LevelSelectionHandler::Button(int level) const {
  if (level < 1 || level > static_cast<int>(_LevelsButton.size())) return nullptr;
  return _LevelsButton[static_cast<size_t>(level - 1)].get();
}

}  // namespace rx
