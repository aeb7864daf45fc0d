/*
 * Runs the page where the player browses trains, buys or unlocks them, and leaves for a game mode
 * or the menu. A press goes from OnClick into a queue, waits out the click delay and reaches its
 * branch in OnClickComplete; the arrows there move the shared train index and call
 * OnButtonClickForTrainChange, which redraws the page through ResetData and starts delayed steps
 * for model detail, camera and drag. These steps read GlobalVariables::i_CurrentTrainSelected, so
 * the index must be set before a refresh. Where a later change must cancel an earlier timer, a
 * counter serves as a token and only its latest holder acts.
 */
#include "frontend/TrainSelectionHandler.h"

#include <fmt/format.h>

#include <algorithm>

#include "frontend/MenuModes.h"
#include "frontend/MenuPageBase.h"
#include "frontend/UIHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "state/GameManager.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "state/SoundController.h"

namespace rx {

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.get()) go->SetActive(shown);
}

int TrainCount() { return GlobalVariables::iTotalTrainsAvalaiable; }

}  // namespace

TrainSelectionHandler* TrainSelectionHandler::Instance() { return instance_.Get(); }

void TrainSelectionHandler::Awake() {
  ShowCoins();
  Show(sharepopup, false);
}

void TrainSelectionHandler::OnEnable() {
  ShowCoins();
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::TrainSelection;
  // Must come before OnButtonClickForTrainChange below, which draws the panel, price and buttons
  // for whatever index it finds here.
  GlobalVariables::i_CurrentTrainSelected = 0;
  Show(notEnoughMoneyText, false);
  HideNotice();
  OnButtonClickForTrainChange();
}

void TrainSelectionHandler::Update() { ShowCoins(); }

// Reads the stored total, and Update repeats this each frame, so a change to the stored coins
// reaches the counter without anyone having to announce it.
void TrainSelectionHandler::ShowCoins() {
  if (Text* t = _totalCoins.get()) t->text = MenuPageBase::FormatCoins(PlayerPrefs::GetInt(ProgressKeys::kTotalCoinsAvaliable));
}

// ---- Buttons ----------------------------------------------------------------------------------------

void TrainSelectionHandler::OnClick(const std::string& _click) {
  if (leaving_) return;
  for (const std::string& waiting : pendingClicks_) {
    if (waiting == _click) return;  // the same button's effect still waits: a double tap acts once
  }
  if (SoundController* sound = SoundController::Instance()) sound->OnButtonClick();
  // The queue holds only names; the timer started below takes whatever is at the front, not its
  // own entry. That matches because the delay is the same for each press: Left at 0.00 s and Buy
  // at 0.10 s finish at 0.25 s and 0.35 s, in the order pressed. A delay that differed by button
  // would break the pairing.
  pendingClicks_.push_back(_click);
  // The page is passed as an argument, not captured: a coroutine keeps its parameters in its own
  // frame, while captures would die with this temporary lambda at the first wait.
  StartCoroutine([](TrainSelectionHandler* self) -> Routine {
    co_await WaitForSeconds{kClickDelay};
    self->CompleteNextClick();
  }(this));
}

void TrainSelectionHandler::CompleteNextClick() {
  if (pendingClicks_.empty()) return;
  // Copied out because pop_front destroys the queued string. Once it is removed, the same button
  // can be queued again.
  const std::string click = pendingClicks_.front();
  pendingClicks_.pop_front();
  // Tested again here because a press may have been queued before an earlier one started to leave
  // the scene; it is dropped without effect.
  if (leaving_) return;
  OnClickComplete(click);
}

void TrainSelectionHandler::OnClickComplete(const std::string& _click) {
  // A reference, so the arrow branches change the shared index itself and the refresh that follows
  // sees the new train.
  int& i = GlobalVariables::i_CurrentTrainSelected;
  if (_click == "BTN_LEFT_ARROW") {
    if (i >= 1) i = i - 1;
    OnButtonClickForTrainChange();
  } else if (_click == "BTN_RIGHT_ARROW") {
    // Stops at the last train: with 5 trains the index goes no higher than 4. The refresh still
    // runs when the index did not move.
    if (i < TrainCount() - 1) i = i + 1;
    OnButtonClickForTrainChange();
  } else if (_click == "BTN_BUY") {
    Debug::Log(fmt::format("BTN_BUY :{}", i));
    // An index outside the price list gives 0 instead of an out-of-range read. ResetData uses the
    // same rule for the label, so the price shown and the price asked agree.
    const int cost = i >= 0 && static_cast<size_t>(i) < TrainCost.size() ? TrainCost[static_cast<size_t>(i)] : 0;
    if (GameManager* manager = GameManager::Instance()) manager->RequestToBuyTrain(cost, i, GAME_STATE::TRAIN_SELECTION);
    ShowCoins();
  } else if (_click == "BTN_PLAY") {
    // Only an owned train is driven; Play is hidden for the others, this guards a key press too.
    if (!ShownTrainOwned()) return;
    if (MenuModes::PlayFromTrainSelection()) {
      // Set only when the mode could be started; otherwise the page stays usable and the notice
      // says why nothing happened.
      leaving_ = true;
    } else {
      ShowNotice(GlobalVariables::isEndlessMode ? "Endless mode is coming soon." : "Races are coming soon.");
    }
  } else if (_click == "BTN_BACK") {
    // Has to be stored before the scene change, since UIHandler reads it once in Start to choose
    // its opening page.
    GlobalVariables::iMenuEnableIndex = UIHandler::kMainMenu;
    RequestToLoadNextScene(0.0f, MenuModes::kMenuScene, MenuModes::kMenuScene);
  } else if (_click == "TEX_COINS_PLUS") {
    GlobalVariables::iMenuEnableIndex = UIHandler::kStore;
    RequestToLoadNextScene(0.0f, MenuModes::kMenuScene, MenuModes::kMenuScene);
  } else if (_click == "BTN_UNLOCK_FB") {
    Invoke(&TrainSelectionHandler::openshareopup, kShareOpenDelay);
  } else if (_click == "BTN_share_FB") {
    // On a desktop, sharing is copying the game's address for the player to pass on.
    Application::SetClipboardText(shareAddress);
    Show(sharepopup, false);
    ShowNotice("The game's address is on your clipboard.");
    sharetounlock();
  } else if (_click == "BTN_close_FB") {
    Show(sharepopup, false);
  } else if (_click == "BTN_VideoUnlock") {
    RewardedVideo* video = rewardedVideo;
    if (!video || !video->IsRewardedVideoAvailable()) {
      ShowNotice("No video is available right now.");
      return;
    }
    // The callback may come long after this call, when the page is gone. The Ref then gives null
    // and the result is dropped, where a plain pointer would dangle.
    Ref<TrainSelectionHandler> self(this);
    video->ShowRewardedVideo([self] {
      if (TrainSelectionHandler* page = self.get()) page->watchSuccess();
    });
  } else if (_click == "BTN_FREE_CASH") {
    Debug::Log("BTN_FREE_CASH");
  }
}

void TrainSelectionHandler::RequestToLoadNextScene(float lTime, const std::string& levelName,
                                                   const std::string& nextLevelLoad) {
  // Set at once, not when the load happens, so presses made or still queued during the wait are
  // ignored.
  leaving_ = true;
  GlobalVariables::sSceneToBeLoaded = nextLevelLoad;
  // Takes the scene name by value because the caller's string may be gone by the time the wait
  // ends.
  StartCoroutine([](float wait, std::string scene) -> Routine {
    if (wait > 0.0f) co_await WaitForSeconds{wait};
    SceneManager::LoadScene(scene);
  }(lTime, levelName));
}

// ---- The shown train --------------------------------------------------------------------------------

bool TrainSelectionHandler::ShownTrainOwned() const {
  GameManager* manager = GameManager::Instance();
  return manager && manager->IsTrainOwned(GlobalVariables::i_CurrentTrainSelected);
}

void TrainSelectionHandler::ResetData() {
  const int i = GlobalVariables::i_CurrentTrainSelected;
  if (GameManager* manager = GameManager::Instance()) {
    if (Text* t = _totalCoins.get()) t->text = MenuPageBase::FormatCoins(manager->totalCoins);
  }
  isPlayBtnEnable = ShownTrainOwned();
  // Hidden first; ShowLock decides 0.1 s later from the train shown at that moment, so stepping
  // quickly through the row does not leave the lock of a train already passed.
  Show(TEX_LOCK, false);
  Invoke(&TrainSelectionHandler::ShowLock, kLockShowDelay);
  Show(BTN_PLAY, isPlayBtnEnable);
  // Train 0 is never offered for sale; any other train shows Buy exactly while Play is hidden.
  Show(BTN_BUY, i != 0 && !isPlayBtnEnable);
  // Sharing unlocks the shown train, so it is offered only for a locked one.
  Show(BTN_UNLOCK_FB, !isPlayBtnEnable);
  if (Text* t = _trainCost.get()) {
    // Grouped in thousands, as the coin counter shows the player's coins.
    t->text = MenuPageBase::FormatCoins(i >= 0 && static_cast<size_t>(i) < TrainCost.size() ? TrainCost[static_cast<size_t>(i)] : 0);
  }
  // One pass turns on the panel whose position equals the index and turns off the rest, so no
  // earlier panel stays behind.
  for (size_t k = 0; k < TEX_TRAIN_INFO.size(); ++k) Show(TEX_TRAIN_INFO[k], static_cast<int>(k) == i);
  ShowOwnership();
  Show(BTN_LEFT_ARROW, i > 0);
  // With 5 trains the arrow shows for indexes 0 to 3 and hides at 4, matching the limit in
  // OnClickComplete.
  Show(BTN_RIGHT_ARROW, i <= TrainCount() - 2);
  CheckForVideoAvailablity();
}

void TrainSelectionHandler::ShowOwnership() {
  const int i = GlobalVariables::i_CurrentTrainSelected;
  if (i < 0 || static_cast<size_t>(i) >= TEX_TRAIN_INFO.size()) return;
  GameObject* panel = TEX_TRAIN_INFO[static_cast<size_t>(i)].get();
  if (!panel) return;
  for (Text* line : panel->GetComponentsInChildren<Text>(true)) {
    // The status line is found by its object's name, so renaming that object in the scene stops
    // the update; the panel's other texts are left as they are.
    if (line->gameObject()->name != "Ownership") continue;
    const bool owned = ShownTrainOwned();
    line->text = owned ? "OWNED" : "LOCKED";
    line->color = owned ? kOwnedColor : kPriceColor;
  }
}

void TrainSelectionHandler::ShowLock() { Show(TEX_LOCK, !ShownTrainOwned()); }

void TrainSelectionHandler::OnButtonClickForTrainChange() {
  ResetData();
  mb_IsCameraRotationEnable = false;
  const int shown = GlobalVariables::i_CurrentTrainSelected;
  // On the first call no train has been centred yet (-1), so the range starts and ends at the
  // shown train.
  const int from = detailShownFor_ < 0 ? shown : detailShownFor_;
  // Covers both ends of the glide. Going from train 1 to 2 gives full models to trains 0 to 3;
  // when the glide time is over, the timer below narrows that to 1 to 3.
  ShowDetailAround(std::min(from, shown), std::max(from, shown));
  detailShownFor_ = shown;
  const int glide = ++detailToken_;
  StartCoroutine([](TrainSelectionHandler* self, int mine, int train) -> Routine {
    co_await WaitForSeconds{kGlideSeconds};
    // A newer change has raised the counter by now if the player moved on, and its wider range
    // must not be cut short by this older timer.
    if (self->detailToken_ == mine) self->ShowDetailAround(train, train);
  }(this, glide, shown));
  StartCoroutine([](TrainSelectionHandler* self) -> Routine {
    co_await NextFrame{};
    self->SetCameraToCurrentlySelectedTrain();
  }(this));
  // Only the latest change turns the drag back on, a full second after it.
  const int token = ++dragToken_;
  StartCoroutine([](TrainSelectionHandler* self, int mine) -> Routine {
    co_await WaitForSeconds{kDragOffSeconds};
    if (self->dragToken_ == mine) self->EnableDrag();
  }(this, token));
}

void TrainSelectionHandler::EnableDrag() { mb_IsCameraRotationEnable = true; }

void TrainSelectionHandler::SetCameraToCurrentlySelectedTrain() {
  mb_IsCameraRotationEnable = false;
  const int i = GlobalVariables::i_CurrentTrainSelected;
  const int last = TrainCount() - 1;
  // Gives null for an index outside the list, so the neighbour resets below need no bounds checks
  // of their own.
  auto train = [&](int k) -> SelectionTrainScript* {
    return k >= 0 && static_cast<size_t>(k) < _selectionTrainScrs.size() ? _selectionTrainScrs[static_cast<size_t>(k)].get()
                                                                          : nullptr;
  };
  if (TrainViewCamera* camera = _cameraScr.get()) {
    SelectionTrainScript* shown = train(i);
    camera->ChangeTrainCamera(shown ? shown->TrainFrontViewCameraPos.get() : nullptr,
                              shown ? shown->TrainEngineTarget.get() : nullptr);
  }
  // A drag made on one train does not carry over to its neighbours.
  auto reset = [&](int k) {
    if (SelectionTrainScript* s = train(k)) s->ResetToOriginalPos();
  };
  // The arrows move one place at a time, so the train just left is a neighbour of the shown one.
  // At either end of the row only one neighbour exists.
  if (i > 0 && i < last) {
    reset(i - 1);
    reset(i + 1);
  } else if (i == 0) {
    reset(1);
  } else if (i == last) {
    reset(last - 1);
  }
}

void TrainSelectionHandler::ShowDetailAround(int first, int last) {
  for (size_t k = 0; k < _selectionTrainScrs.size(); ++k) {
    SelectionTrainScript* train = _selectionTrainScrs[k].get();
    if (!train) continue;
    const int index = static_cast<int>(k);
    train->ShowDetail(index >= first - kDetailReach && index <= last + kDetailReach);
  }
}

// ---- Video unlock -----------------------------------------------------------------------------------

std::vector<TrainSelectionHandler::VideoRow> TrainSelectionHandler::VideoRows() const {
  // Each row points at a static key string, so the pointers stay valid after the returned vector
  // is gone.
  return {{trainToUnlock, &videosKey, kVideos1}, {trainToUnlock2, &videosKey2, kVideos2}, {trainToUnlock3, &videosKey3, kVideos3}};
}

// Being static, this cannot read the trainToUnlock fields and names trains 2, 3 and 4 itself;
// changing those fields means changing these tests too.
int TrainSelectionHandler::VideosLeft(int index) {
  if (index == 2) return PlayerPrefs::GetInt(videosKey, kVideos1);
  if (index == 3) return PlayerPrefs::GetInt(videosKey2, kVideos2);
  if (index == 4) return PlayerPrefs::GetInt(videosKey3, kVideos3);
  return -1;
}

void TrainSelectionHandler::SetVideoCount() {
  GameObject* button = BTN_VideoUnlock.get();
  Text* text = button ? button->GetComponentInChildren<Text>(true) : nullptr;
  if (!text) return;
  const int i = GlobalVariables::i_CurrentTrainSelected;
  for (const VideoRow& row : VideoRows()) {
    // A train without a row leaves the old text in place, which does not show because
    // CheckForVideoAvailablity hides the button for it.
    if (row.train != i) continue;
    text->text = "Watch " + std::to_string(PlayerPrefs::GetInt(*row.key, row.videos)) + " videos \n to unlock";
  }
}

void TrainSelectionHandler::CheckForVideoAvailablity() {
  SetVideoCount();
  // Hidden first, then shown only for a matching row with videos left, so a counter that has
  // reached 0 keeps it hidden on later visits.
  Show(BTN_VideoUnlock, false);
  const int i = GlobalVariables::i_CurrentTrainSelected;
  for (const VideoRow& row : VideoRows()) {
    const int counter = PlayerPrefs::GetInt(*row.key, row.videos);
    if (BTN_VideoUnlock && i == row.train && counter > 0) {
      Show(BTN_VideoUnlock, true);
      Debug::Log("Show Video Button with Count:: " + std::to_string(counter));
    }
  }
}

void TrainSelectionHandler::watchSuccess() {
  Debug::Log("watchSuccess::");
  const int i = GlobalVariables::i_CurrentTrainSelected;
  for (const VideoRow& row : VideoRows()) {
    if (row.train != i) continue;
    const int counter = PlayerPrefs::GetInt(*row.key, row.videos) - 1;
    // Stored before SetVideoCount, which reads the number back. For train 2 with nothing stored,
    // the first video stores 4 and the fifth stores 0, which unlocks the train.
    PlayerPrefs::SetInt(*row.key, counter);
    SetVideoCount();
    Debug::Log("Videos To watch:: " + std::to_string(counter));
    if (counter <= 0) {
      if (GameManager* manager = GameManager::Instance()) manager->RequestToUnlockTrain(i, GAME_STATE::TRAIN_SELECTION);
      Show(BTN_VideoUnlock, false);
    }
  }
}

// ---- Share unlock -----------------------------------------------------------------------------------

void TrainSelectionHandler::openshareopup() { Show(sharepopup, true); }

void TrainSelectionHandler::sharetounlock() { Invoke(&TrainSelectionHandler::unlocktrainwithshare, kShareUnlockDelay); }

void TrainSelectionHandler::unlocktrainwithshare() {
  if (GameManager* manager = GameManager::Instance()) {
    manager->RequestToUnlockTrain(GlobalVariables::i_CurrentTrainSelected, GAME_STATE::TRAIN_SELECTION);
  }
}

// ---- Notices ----------------------------------------------------------------------------------------

void TrainSelectionHandler::ShowNotice(const std::string& text) {
  Text* t = noticeText.get();
  if (!t) return;
  t->text = text;
  t->gameObject()->SetActive(true);
  // A second notice within the 2 s raises the counter, so the first timer no longer matches and
  // the new text gets its full time.
  const int token = ++noticeToken_;
  StartCoroutine([](TrainSelectionHandler* self, int mine) -> Routine {
    co_await WaitForSeconds{kNoticeSeconds};
    if (self->noticeToken_ == mine) self->HideNotice();
  }(this, token));
}

void TrainSelectionHandler::HideNotice() {
  if (Text* t = noticeText.get()) t->gameObject()->SetActive(false);
}

}  // namespace rx
