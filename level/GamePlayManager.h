#pragma once
// The level controller: one per level scene (numbered level, endless run or race). It finds the
// scene's UI by object name, keeps the level's state machine (GlobalVariables::mGameState), runs the
// per-frame loop (speed read-out and engine sound, accelerator, XP clock, direction slider), shows and
// hides the in-level canvases, selects the camera view, freezes the train's bodies and pauses the game.
// It runs the station stops (doors, boarding and leaving passengers), counts and stores the result, and
// carries every outcome of the run (complete, crash and its reverse, failure, time up) with the in-level
// pop-ups and their button dispatcher.
//
// Other components reach it through Instance() and read and write its public fields directly: train
// movement reads the throttle and brake flags, the track triggers open horn zones and offer junctions,
// the timer fails the level.
//
// The class is one, its bodies are split by concern: GamePlayManager.cpp (setup, lifecycle, per-frame
// loop, state changes, pause and camera), GamePlayManagerControls.cpp, GamePlayManagerStations.cpp,
// GamePlayManagerScoring.cpp, GamePlayManagerOutcomes.cpp, GamePlayManagerTutorial.cpp and
// GamePlayManagerButtons.cpp (the button dispatcher's table).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "level/ButtonDispatch.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "state/EngineSoundFlags.h"
#include "state/Enums.h"

namespace rx {

class ButtonAnims;
class Canvas;
class Image;
class LevelData;
class PatternScript;
class Rigidbody;
class Slider;
class Text;
struct Sprite;

// The engine-sound flags goingSlow, goingSpeed and crowdSnd are static members of EngineSoundFlags,
// so GamePlayManager::goingSlow names the same flag the sound controller sets.
class GamePlayManager : public Behaviour, public EngineSoundFlags {
 public:
  // Coins awarded by the last result; kept across scene loads.
  static inline int coinsColledted = 0;

  // ---- Editor settings (set by the scene builder) ----
  bool isTutorialMode = false;
  // Element 0: sound on, element 1: muted.
  std::array<std::shared_ptr<Sprite>, 2> _SoundImgs{};
  // Speed read-out colours within and above the speed limit.
  Vec4 _cColorForNormalText{1, 1, 1, 1};
  Vec4 _cColorForWaringText{1, 0, 0, 1};
  // The tutorial-complete panel.
  Ref<GameObject> NewTutorialUI;
  // A race scene: in race mode from its start (crashes fail at once, the first station decides the
  // race), without boarding at the start (the race manager starts play at its "Go"), and its result pays
  // the race's own prize and leaves the numbered levels' progress alone.
  bool isRaceScene = false;
  // The game's page in the platform's app store, opened by the rate pop-up's "Rate" button.
  std::string storePageUrl = "https://play.google.com/store/apps/details?id=com.railexpress.game";

  // ---- Found by object name at start (SetDataOnStart) ----
  Ref<GameObject> SnowEffect;              // "Snow"
  Ref<GameObject> RainEffect;              // "Rain_Drop"
  Ref<Slider> _gAccelSlider;               // "Accelerometer"
  Ref<Slider> _gDirectionChangeSlider;     // "DirectionChangeSlider"
  Ref<Text> _WarningText;                  // "WarningText"
  Ref<Text> _gSpeed;                       // "SpeedText"
  Ref<Text> _SpeedLimitText;               // "MaxSpeedText"
  Ref<Image> _SoundBtn;                    // "Sound"
  Ref<ButtonAnims> _LevelComplete;         // "LevelComplete"
  Ref<ButtonAnims> _LevelFailed;           // "LevelFailed"
  Ref<ButtonAnims> _LevelCrashed;          // "LevelCrashed" (may be absent)
  Ref<Text> crashResetAlertText;           // "CrashResetAlert" (may be absent)
  Ref<ButtonAnims> _Pause;                 // "PausePopUp"
  Ref<Transform> _GamePlayUI;              // "GamePlayUICanvas"
  Ref<Transform> _HUDUI;                   // "HUD-Display"
  Ref<Transform> _CatchTrainUI;            // "Catch-LeaveTrain"
  Ref<ButtonAnims> _ExitPopUp;             // "ExitCanvas"
  Ref<ButtonAnims> _RatePopUp;             // "RateCanvas"
  Ref<ButtonAnims> _SharePopUp;            // "ShareCanvas"
  Ref<Text> _XPText;                       // "XPGained"
  Ref<GameObject> _LC_S1, _LC_S2, _LC_S3;  // "LC_Star1" … "LC_Star3"
  Ref<GameObject> _LC_XP;                  // "LC_XPEarned"
  Ref<GameObject> _LC_Rewards;             // "LC_RewardEarned"
  Ref<GameObject> _LF_Coins;               // "LF_Coins"
  Ref<GameObject> _LF_Distance;            // "LF_Distance"
  Ref<LevelData> _scrLevelData;            // "LevelData"
  // The tutorial-complete panel's pop-up group, taken from NewTutorialUI.
  Ref<ButtonAnims> _TutorialComplete;

  // ---- Controller fields (a scene load starts them anew) ----
  // Throttles of the player's and of the computer's train: normally 0 … 1, -1 while braking.
  float f_DiffInSpeed = 0.0f;
  float f_DiffInSpeed_AI = 0.0f;
  bool mb_IsBreak = false;
  bool mb_IsAIBreak = false;
  // A crash reverse runs; the accelerator is ignored meanwhile.
  bool isReverse = false;
  bool isLightsOn = false;
  // Inside a horn zone where the horn has not been blown yet.
  bool mb_HornEnabled = false;
  // The swipe the next junction asks for, and that junction's index in the route's list.
  eDIRECTION_TO_CHANGE mDirectionToChange = eDIRECTION_TO_CHANGE::None;
  int mi_DirectionChangeArrayVal = 0;
  // Camera bookkeeping. The camera button numbers views 0 … 2; tags set it to other numbers.
  int iCameraCurrentView = 0;
  int cameraOldTag = 0;
  bool isStaticCamera = false;
  bool isTrainOnTunnel = false;
  Ref<Transform> _currentTraget;
  // Station bookkeeping.
  int _iCurrentStationIndex = 0;
  bool mb_IsStationLeftSide = true;
  // Outcome bookkeeping.
  bool levelCrashed = false;
  bool mb_isTimeUp = false;
  bool IsGameResult = false;
  // Scoring.
  int mi_XPPoint = 0;
  float mf_TimerToCalculateXP = 0.0f;
  float mf_TimerTargetToCalculateXP = 1.0f;
  int requiredXP1 = 0;
  int requiredXP2 = 0;
  int requiredXP3 = 0;
  int unlockedStars = 0;
  int previousStarsCount = 0;
  int InGameCoins = 0;
  float InGameDistance = 0.0f;
  // Tutorial.
  bool IsInstructionAvlaiable = false;
  bool isTutorialCompletePopUpShow = false;
  // The state that the last delayed pause or pop-up asked to enter. A delayed stop of time keeps its
  // own copy, so a later pop-up writing this field cannot redirect a stop still to come.
  eGAME_STATE _ExitState = eGAME_STATE::Pause;
  // Bodies frozen by freezeRigidBodies.
  std::vector<Ref<Rigidbody>> allrigidBodies;
  std::vector<Ref<Rigidbody>> selectedBodies;
  // Start height of the floating message (canvas units).
  float OnWarningTextYPosition = 0.0f;

  // ---- Lifecycle, level start and the state machine (GamePlayManager.cpp) ----
  // The controller of the loaded scene, looked up again once the cached one has gone.
  static GamePlayManager* Instance();
  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() {
    coinsColledted = 0;
    instance_ = {};
  }

  void Start() override;
  // The per-frame loop; runs in every state.
  void Update() override;

  void SetDataOnStart();
  // The opening camera sweep has ended: boarding at the start station.
  void DoorAfterInitialCameraPos();
  // The start-station doors have closed: driving begins, with the tutorial on a first run.
  void StartGamePlayAfterInitialCameraPos();

  // Shows or hides an in-level panel by enabling its canvas.
  void SetToVisibleLayer(Transform* panel);
  void SetToInVisibleLayer(Transform* panel);

  // Floating message: rises 400 canvas units over 1.5 s after `delay` seconds and is cleared 1.5 s
  // after the call, whatever later messages do.
  void SetWarningText(const std::string& text, const Vec4& color, int delay);
  void disableWaringingText();

  void CheckSoundImage();

  // Stops and pins every body of the player's train (drag 1000), and releases them again.
  void freezeRigidBodies();
  void UnFreezeRigidBodies();
  void StopTrainImediatly();

  // Pause: the pop-up shows at once, time stops 0.8 s later.
  void EnablePausePopUp();
  void OnPauseClick();
  // The delayed stop of time that the pause (0.8 s) or a tutorial volume's message (0.2 s) asked for:
  // time stops and the state becomes the one that asked for it, but only while the level is still
  // where it was when the stop was asked for (the pause coming in; driving under the message). A
  // failure, a result, a crash or a station stop in the meantime drops it.
  void SetDelayOnPause();
  void makedelaypause();
  void ClosePausePopUp();

  // Camera views.
  void SetCameraBasedOnTag(int tag);
  void OnChangeCameraButtonClick();
  void OnStaticCameraEntry(e_CAMERA_MODE mode, Transform* target);
  void OnStaticCameraExit();
  void OnTunnelEnterTrain(bool entered);

  // ---- Driver controls and speed (GamePlayManagerControls.cpp) ----
  void UpdatedSpeed();
  void TouchHandler();
  void OnAccelerometerSlider();
  void OnDirectionChangeSlider();
  // The direction slider's own value-changed notification.
  void OnDirectionChnageSliderClick();
  void RequestToSwipe();
  void ChangeAIDirection(eDIRECTION_TO_CHANGE direction);
  void RequestToResetDirectionChangeValue();
  void SetSpeedLimit(int limit);
  void OnHornClick();
  void OnResetHornBool(bool enabled);

  // ---- Station stops and passengers (GamePlayManagerStations.cpp; the train reports the stop, the
  // door buttons come through OnButtonClick) ----
  // The stop of a numbered level or a race: message, station view, drag 100, one stop fewer, doors
  // open, passengers get off, and 3 s later CheckForLevelComplete.
  void OnStationStopLevelBase();
  // The stop of the endless mode: the pattern's passengers board, +500 coins when the timer runs,
  // CheckForLevelComplete 6 s later.
  void OnStationStopEndless();
  // Drives on (next station 1 s later) or, after the last stop, completes the level. Runs once per
  // stop: a call outside a station state is ignored, so no stop can pay out or advance twice.
  void CheckForLevelComplete();
  void GoAgain();
  // Switches off the served station's stop trigger and hides its stop point and road blocker.
  void RequestToHideStationObject(int stationIndex);
  // The start station's passengers walk to the nearest door of their side and are gone 3 s later.
  void OnStationCatchTrain();
  // The current station's passengers walk to the nearest door of the platform side.
  void OnStationReached();
  // Stops the level timer; the level's leaving passengers step out of their doors and walk off.
  void OnStationLeaveTrain();
  // The start-station door component's boarding: doors close, play starts 1 s later.
  void doorclose();
  // The door buttons' timed sequence: the open button goes at once; after `wait` seconds the close
  // button shows (continuePlay false) or goes and the stop continues by `stationKind`.
  Routine ieRequestToDoorButton(float wait, bool continuePlay, eGAME_STATE stationKind);

  // ---- Scoring: XP while driving and the level result (GamePlayManagerScoring.cpp) ----
  void OnUpdatedXPValues();
  void calculateStarsCountInUpdate();
  void OnSignalBroke();
  // Stores the best stars of the level and the total, picks the coins; the result follows in 0.9 s.
  void calculateStarsAndCoinsGained();
  // A won race: its prize is the level data's three-star coins; the result follows in 0.9 s.
  void calculateRacePrize();
  // Pays the coins, fills the result pop-up and plays the star animation.
  void SetXPandStarsCount();
  void OnStar2_Case2();
  void OnStar2_Case3();
  void OnStar3_Case3();

  // ---- Outcomes and in-level pop-ups (GamePlayManagerOutcomes.cpp) ----
  // Completes the level once: result, unlocked-level count, the level-complete pop-up. A race pays
  // its prize (the level data's three-star coins) instead and stores nothing but the coins.
  void OnLevelCompleted();
  void EnabledLevelCompletePopUp();
  void LevelCompleteMultiplayer();
  // Callers set mGameState to LevelFailed first; in any other state this only logs. The final
  // failure happens once per level run.
  void OnLevelFailed();
  void OnLevelCrashed();
  void EnableLevelFailedPopUp();
  // A linear value tween on the controller's object from `from` to `to` over `time` s after `delay` s,
  // calling `handler` with the current value on every step. `textObject` is the text the handler writes.
  void RequestToCounter(GameObject* textObject, float from, float to, float time, float delay,
                        void (GamePlayManager::*handler)(float));
  void OnUpdateInGame(float value);
  void OnUpdateDistance(float value);
  void ShowAdsOnLevelFailed();
  void OnSignalBrokeMP();

  // The crash reverse: 12 s backwards at full throttle, then normal driving again.
  void VWatchedContinue();
  void TakeReverseDirection();
  void ChangeToNormalDirection();

  // Leaving the level. A result still being counted (the 0.9 s after completion) is paid first.
  void OnNextLevelClick();
  void OnRetryClick();
  void OnHomeClick();

  // The exit pop-up, opened by the back key (Esc) while driving: the train is held at once and time
  // stops 0.8 s later, once the pop-up has come in. Its three controls close it again.
  // False (and nothing happens) where it cannot open.
  bool EnableExitPopUp();
  void CloseExit();
  void ShowFailRef();
  void OnPlayOnClick();

  // The rate prompt (never again once either rating key holds 1) and the share prompt, both opened
  // from the level-complete pop-up.
  void OnShowRatePopUp();
  void OnRateClick();
  void OnCancelRateClick();
  void OnLaterClick();
  void CloseRatePopUp();
  void OnSharePopUp();
  void OnShareCancelClick();
  void OnShareButtonInPopUpClick();

  // ---- Tutorial (GamePlayManagerTutorial.cpp) ----
  void ChangeInstructionState(e_INSTRUCTION_STATE step);
  void SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE step);
  // The end of the tutorial, from the tutorial-complete panel's "tutorialContinue" button.
  void ContinueLevelAfterTutorial();
  // For controls the scene binds to it: goes to `step` and draws it; leaving the tutorial
  // (NoInstruction) first lets time run again.
  void OnInstructionOkButtonClick(e_INSTRUCTION_STATE step);
  // The camera button: the tutorial's camera steps, then the next view.
  void HandleCameraButton();
  // Shows the tutorial-complete panel (its canvas, which hides it whatever the screen's shape, and
  // its entry animation).
  void ShowTutorialCompletePanel();

  // ---- Button dispatcher (GamePlayManagerButtons.cpp) ----
  // The pressed control's object name, handled by the level state: the first matching row of the
  // controller's own rows, the door rows and the rows shared with LevelEnabler (ButtonDispatch.h).
  void OnButtonClick(const std::string& name);

  // ---- Situations (GamePlayManager.cpp) ----
  // The level's situation: how many changes of the level state the controller has seen in this run.
  // A delayed step that records it acts only while it is unchanged.
  unsigned situation();
  // Whether a press of `name` through a dispatcher row may act. A one-press row (ButtonRow::once)
  // acts the first time `name` is pressed in the current situation and not again until the
  // situation changes; and in the frame in which a one-press row took `name`, no row acts on `name`
  // again (the press itself changed the situation, so a second finger on the same control would
  // otherwise land on the next state's row of that name).
  bool TakePress(std::string_view name, bool onePress);
  // A tutorial volume's message is drawn and its stop of time is still to come (its first 0.2 s).
  bool instructionStopPending() const;

 private:
  // Level start and state (GamePlayManager.cpp).
  // Tells the driving camera to re-read mCameraMode and re-aim.
  void ReAimCamera();
  // Puts the floating message back where the scene placed it.
  void ResetWarningTextPosition();
  void StopLevelTimer();

  // Station stops (GamePlayManagerStations.cpp).
  // The door buttons' rows of the dispatcher (the three station states).
  static std::span<const ButtonRow> DoorButtonRows();
  // One figure walks (linear, facing its way) to the nearest of `doorPoints` within reach.
  void WalkToNearestDoor(GameObject* figure, const std::vector<Ref<GameObject>>& doorPoints);
  // 3 s after boarding began the figures are gone.
  Routine HideBoardedPassengers(std::vector<Ref<GameObject>> figures);
  // Stops still to make (element 0 of the level's records); 0 without records.
  int LevelStopsLeft() const;
  // The endless section under the train, or null outside the endless mode's scene.
  PatternScript* CurrentSection() const;

  // Scoring (GamePlayManagerScoring.cpp).
  // One step of the star animation; `next` runs when its tween ends.
  void AnimateStar(GameObject* star, void (GamePlayManager::*next)());
  // Pays and shows a result still waiting out its 0.9 s, before the level is left.
  void FinishPendingResult();
  // An endless run's distance figure is stored when it beats the best so far
  // (ProgressKeys::kBestEndlessDistance); nothing outside the endless mode.
  void RecordEndlessDistance();

  // Outcomes (GamePlayManagerOutcomes.cpp).
  void StopTimeForExitPopUp();
  // The final failure: crash view, coins for the stars earned, the failure pop-up 0.5 s later.
  void FailForGood();
  // A result, a failure, a crash or a station stop takes over from whatever was coming in: the delayed
  // stop of time is dropped, the pause and exit pop-ups close, and a volume's message still waiting
  // for its stop comes down (it shows again once driving goes on).
  void TakeOverFromPendingStops();

  // Delayed stops of time (GamePlayManager.cpp, GamePlayManagerTutorial.cpp).
  struct DelayedStop {
    eGAME_STATE heldIn;  // the state the level waits in until the stop
    eGAME_STATE enters;  // Pause or Instruction
  };
  // Asks for a stop of time `seconds` from now (SetDelayOnPause); it replaces one still to come.
  void ScheduleStop(DelayedStop stop, float seconds);
  void DropScheduledStop();
  // The volume's message whose stop is to come is taken down and waits for driving again; the step
  // shown before it comes back.
  void PutMessageAside();
  // A volume's message that waited (passed while the level was not driving, or taken down) shows once
  // the level drives again, without the tutorial-complete panel.
  void ShowWaitingMessage();
  // Counts a change of the level state since the last look.
  void ObserveState();

  Vec3 warningTextAnchor_{0.0f};
  bool warningAnchorKnown_ = false;
  // The result of this run has been counted; the final failure has happened.
  bool levelCompleted_ = false;
  bool failedForGood_ = false;
  // SetXPandStarsCount is due and has not run yet.
  bool resultPending_ = false;
  // The endless mode's time for one leg (s): the countdown the scene starts with, given afresh at
  // every station.
  int endlessLegSeconds_ = 0;
  int limitFontSize_ = 0;  // the limit read-out's size as built, for two figures

  // The level state last seen and the count of changes (situation()).
  eGAME_STATE seenState_ = eGAME_STATE::None;
  unsigned situation_ = 0;
  // One-press controls already pressed in the situation `onePressSituation_`, and those pressed in
  // frame `onePressFrame_`.
  std::vector<std::string> pressedOnce_;
  unsigned onePressSituation_ = 0;
  std::vector<std::string> pressedThisFrame_;
  std::int64_t onePressFrame_ = -1;

  std::optional<DelayedStop> delayedStop_;
  // The volume message whose stop is to come (its step as the volume gave it) and the tutorial step
  // shown before it.
  e_INSTRUCTION_STATE messageStep_ = e_INSTRUCTION_STATE::NoInstruction;
  e_INSTRUCTION_STATE stepBeforeMessage_ = e_INSTRUCTION_STATE::NoInstruction;
  // A volume's message waiting for the level to drive again; NoInstruction when none.
  e_INSTRUCTION_STATE waitingMessage_ = e_INSTRUCTION_STATE::NoInstruction;

  static inline InstanceCache<GamePlayManager> instance_;
};

}  // namespace rx
