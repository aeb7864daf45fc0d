#pragma once
// The train-selection page ("TrainSelectionPage"): steps through the row of trains with the arrows,
// shows each train's information panel, price and lock, buys a locked train with coins, unlocks
// trains 2, 3 and 4 with rewarded videos and any train by sharing the game, and leads on with Play
// (as the mode asks: the level map, the endless scene or the race) or back to the menu.
//
// Every button calls OnClick with its object name; the click sound plays and 0.25 s later
// OnClickComplete runs the button's effect. A tap on a button whose effect still waits is ignored,
// so a double tap on Buy buys once, and after a button that leaves the scene every further tap is
// ignored. The page always opens on train 0; GlobalVariables::i_CurrentTrainSelected keeps the last
// train shown when the page is left, which the level and the race then spawn.
//
// Rewarded videos come through `rewardedVideo` (RewardedVideo.h); with none installed, or none ready,
// the video button says that no video is available. The share pop-up's share button copies the
// game's address (`shareAddress`) to the clipboard, closes the pop-up and unlocks the shown train 3 s
// later.
#include <deque>
#include <string>
#include <vector>

#include "frontend/RewardedVideo.h"
#include "frontend/SelectionTrainScript.h"
#include "frontend/TrainViewCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "state/TrainListObserver.h"

namespace rx {

class TrainSelectionHandler : public TrainListObserver {
 public:
  static constexpr float kClickDelay = 0.25f;
  static constexpr float kLockShowDelay = 0.1f;
  static constexpr float kDragOffSeconds = 1.0f;
  static constexpr float kShareOpenDelay = 1.0f;
  static constexpr float kShareUnlockDelay = 3.0f;
  static constexpr float kNoticeSeconds = 2.0f;
  // Trains this many places either side of the shown one show their full model; the rest their
  // stand-in. While the camera glides from one train to the next both ends keep their neighbours'
  // detail, for this long after the change.
  static constexpr int kDetailReach = 1;
  static inline const Vec4 kOwnedColor{0.36f, 0.86f, 0.45f, 1.0f};
  static inline const Vec4 kPriceColor{1.0f, 0.8f, 0.25f, 1.0f};
  static constexpr float kGlideSeconds = 1.5f;

  // ---- Set by the scene ----
  std::vector<Ref<SelectionTrainScript>> _selectionTrainScrs;  // one per train, in train order
  std::vector<int> TrainCost;                                  // coins, in train order
  std::vector<Ref<GameObject>> TEX_TRAIN_INFO;                 // information panels, in train order
  Ref<TrainViewCamera> _cameraScr;
  Ref<GameObject> BTN_LEFT_ARROW, BTN_RIGHT_ARROW, BTN_BUY, BTN_PLAY, BTN_UNLOCK_FB, BTN_VideoUnlock;
  Ref<GameObject> TEX_LOCK;
  Ref<Text> _totalCoins;
  Ref<Text> _trainCost;
  Ref<GameObject> notEnoughMoneyText;
  Ref<GameObject> sharepopup;
  // A short line for what the page cannot do now (no video ready, the mode's scene missing).
  Ref<Text> noticeText;
  // The game's address, put on the clipboard by the share pop-up's share button.
  std::string shareAddress;

  // ---- Set by the code ----
  bool mb_IsCameraRotationEnable = false;
  bool isPlayBtnEnable = false;
  int trainToUnlock = 2;
  int trainToUnlock2 = 3;
  int trainToUnlock3 = 4;
  static inline const std::string videosKey = "videosWatched";
  static inline const std::string videosKey2 = "videosWatched2";
  static inline const std::string videosKey3 = "videosWatched3";
  // Videos needed for trains 2, 3 and 4 while their counters are not stored.
  static constexpr int kVideos1 = 5;
  static constexpr int kVideos2 = 7;
  static constexpr int kVideos3 = 10;

  // The advert service's rewarded video (null: none in this game yet).
  static inline RewardedVideo* rewardedVideo = nullptr;

  static TrainSelectionHandler* Instance();
  // Puts this class's statics back to their process-start values (ResetGameStatics calls this).
  static void ResetStatics() {
    rewardedVideo = nullptr;
    instance_ = {};
  }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void OnClick(const std::string& _click);
  void OnClickComplete(const std::string& _click);

  void ResetData() override;
  void OnButtonClickForTrainChange();
  void SetCameraToCurrentlySelectedTrain();
  // Full models on the trains within kDetailReach of [first, last], stand-ins on the others.
  void ShowDetailAround(int first, int last);

  void CheckForVideoAvailablity();
  void SetVideoCount();
  void watchSuccess();

  void openshareopup();
  void sharetounlock();
  void unlocktrainwithshare();

  // Stores `nextLevelLoad` as the scene to be loaded, waits `lTime` seconds, then loads `levelName`.
  void RequestToLoadNextScene(float lTime, const std::string& levelName, const std::string& nextLevelLoad);

  // The counter of the video row of train `index` (its stored value or its default); -1 when the
  // train has no video row.
  static int VideosLeft(int index);
  // Whether the shown train is owned; false without a GameManager.
  bool ShownTrainOwned() const;

 private:
  struct VideoRow {
    int train;
    const std::string* key;
    int videos;
  };
  std::vector<VideoRow> VideoRows() const;
  void CompleteNextClick();
  void ShowLock();
  // The shown panel's last line: "OWNED" or "LOCKED" (the price stands over the Buy button).
  void ShowOwnership();
  void EnableDrag();
  void ShowNotice(const std::string& text);
  void HideNotice();
  void ShowCoins();

  std::deque<std::string> pendingClicks_;
  bool leaving_ = false;
  int dragToken_ = 0;
  int noticeToken_ = 0;
  int detailToken_ = 0;
  int detailShownFor_ = -1;  // the train the detail was last centred on (-1: none yet)

  static inline InstanceCache<TrainSelectionHandler> instance_;
};

}  // namespace rx
