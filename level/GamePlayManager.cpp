// The level controller's fields' setup, lifecycle hooks, per-frame loop and state changes: level start,
// panels and the floating message, freezing the train, the pause and the camera views. The other
// concerns live in GamePlayManager*.cpp.
#include "level/GamePlayManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "camera/CameraSmoothFollowWithRotation.h"
#include "frontend/ButtonAnims.h"
#include "level/GamePlayManagerHelpers.h"
#include "level/GameTimerHandler.h"
#include "level/LevelData.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "state/SoundController.h"
#include "train/PatternManager.h"
#include "train/TrainBreakScript.h"
#include "train/TrainMovementScript.h"

namespace rx {

using gameplay::FindComponentOn;
using gameplay::kPauseDelay;
using gameplay::SetState;
using gameplay::Sound;

namespace {

// How far (canvas units) and for how long (s) the floating message rises, and when it is cleared.
constexpr float kWarningRise = 400.0f;
constexpr float kWarningSeconds = 1.5f;

// Scene content the level cannot do without; a missing one is logged once at start and its uses are
// skipped, so a broken scene still runs.
void ReportMissing(const char* objectName) {
  Debug::LogError(std::string("GamePlayManager: scene has no \"") + objectName + "\"");
}

template <class T>
T* Required(const char* objectName) {
  T* found = FindComponentOn<T>(objectName);
  if (!found) ReportMissing(objectName);
  return found;
}

GameObject* RequiredObject(const char* objectName) {
  GameObject* go = GameObject::Find(objectName);
  if (!go) ReportMissing(objectName);
  return go;
}

}  // namespace

GamePlayManager* GamePlayManager::Instance() { return instance_.Get(); }

// ---------------------------------------------------------------------------------------------------
// Level start

void GamePlayManager::Start() {
  // Before anything reads it: a race scene is a race from its first frame, any other level scene is not.
  GlobalVariables::isMultiPlayerMode = isRaceScene;
  SnowEffect = GameObject::Find("Snow");
  if (SnowEffect) SnowEffect->SetActive(false);
  RainEffect = GameObject::Find("Rain_Drop");
  if (RainEffect) RainEffect->SetActive(false);
  // The level-selection page's "returned from a completed level" flag (LevelSelectionHandler::
  // FromComplete) is not cleared here.
  GlobalVariables::mInsState = e_INSTRUCTION_STATE::NoInstruction;
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;
  SetDataOnStart();
  f_DiffInSpeed = 0.0f;
  InGameCoins = 0;
  InGameDistance = 0.0f;
  disableWaringingText();
  if (SoundController* s = Sound()) s->playTrainCrowd();
}

void GamePlayManager::SetDataOnStart() {
  _gAccelSlider = Required<Slider>("Accelerometer");
  _gDirectionChangeSlider = Required<Slider>("DirectionChangeSlider");
  _WarningText = Required<Text>("WarningText");
  _gSpeed = Required<Text>("SpeedText");
  _SpeedLimitText = Required<Text>("MaxSpeedText");
  _SoundBtn = Required<Image>("Sound");
  _LevelComplete = Required<ButtonAnims>("LevelComplete");
  _LevelFailed = Required<ButtonAnims>("LevelFailed");
  _LevelCrashed = FindComponentOn<ButtonAnims>("LevelCrashed");
  crashResetAlertText = FindComponentOn<Text>("CrashResetAlert");
  _Pause = Required<ButtonAnims>("PausePopUp");
  if (GameObject* go = RequiredObject("GamePlayUICanvas")) _GamePlayUI = go->transform();
  if (GameObject* go = RequiredObject("HUD-Display")) _HUDUI = go->transform();
  if (GameObject* go = RequiredObject("Catch-LeaveTrain")) _CatchTrainUI = go->transform();
  _ExitPopUp = Required<ButtonAnims>("ExitCanvas");
  _RatePopUp = Required<ButtonAnims>("RateCanvas");
  _SharePopUp = Required<ButtonAnims>("ShareCanvas");
  _XPText = Required<Text>("XPGained");
  _LC_S1 = RequiredObject("LC_Star1");
  _LC_S2 = RequiredObject("LC_Star2");
  _LC_S3 = RequiredObject("LC_Star3");
  _LC_XP = RequiredObject("LC_XPEarned");
  _LC_Rewards = RequiredObject("LC_RewardEarned");
  _LF_Coins = RequiredObject("LF_Coins");
  _LF_Distance = RequiredObject("LF_Distance");
  _scrLevelData = Required<LevelData>("LevelData");

  if (_WarningText) {
    warningTextAnchor_ = _WarningText->transform()->localPosition();
    warningAnchorKnown_ = true;
  }
  if (crashResetAlertText) crashResetAlertText->SetEnabled(false);
  if (isTutorialMode && NewTutorialUI) _TutorialComplete = NewTutorialUI->GetComponent<ButtonAnims>();
  for (GameObject* star : {_LC_S1.get(), _LC_S2.get(), _LC_S3.get()}) {
    if (!star) continue;
    if (Image* image = star->GetComponent<Image>()) image->SetEnabled(false);
  }
  for (GameObject* label : {_LC_XP.get(), _LC_Rewards.get()}) {
    if (!label) continue;
    if (Text* text = label->GetComponent<Text>()) text->text.clear();
  }
  SetToInVisibleLayer(_HUDUI);
  SetToInVisibleLayer(_CatchTrainUI);
  // The tutorial-complete panel waits on its own canvas, hidden until the tutorial's last step.
  if (NewTutorialUI) SetToInVisibleLayer(NewTutorialUI->transform());
  for (ButtonAnims* popUp : {_LevelComplete.get(), _LevelFailed.get(), _Pause.get(), _ExitPopUp.get(),
                             _SharePopUp.get(), _RatePopUp.get(), _LevelCrashed.get()}) {
    if (popUp) SetToInVisibleLayer(popUp->transform());
  }

  if (_scrLevelData && !_scrLevelData->_levelInfo.empty()) {
    const LevelInfo& info = _scrLevelData->_levelInfo[0];
    // A race track's number is no level number.
    if (!isRaceScene) GlobalVariables::iCurrentLevel = info._LevelNo;
    if (!GlobalVariables::isEndlessMode) {
      if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->UpdateTime(info._LevelSec);
    }
  }
  if (GlobalVariables::isEndlessMode) {
    // The endless scene's own countdown is the time for every leg from one station to the next.
    if (GameTimerHandler* timer = GameTimerHandler::Instance()) {
      endlessLegSeconds_ = static_cast<int>(std::ceil(timer->mf_LevelCompleteTimer));
    }
  }
  if (_scrLevelData) {
    requiredXP1 = _scrLevelData->mi_XPRequired1;
    requiredXP2 = _scrLevelData->mi_XPRequired2;
    requiredXP3 = _scrLevelData->mi_XPRequired3;
  }
  isLightsOn = false;
  CheckSoundImage();
}

void GamePlayManager::DoorAfterInitialCameraPos() {
  SetState(eGAME_STATE::StartStation);
  // A race boards nobody: the trains stand at their start until the race manager's "Go".
  if (!isRaceScene) SetToVisibleLayer(_CatchTrainUI);
}

void GamePlayManager::StartGamePlayAfterInitialCameraPos() {
  SetState(eGAME_STATE::GamePlay);
  SetToVisibleLayer(_HUDUI);
  SetToVisibleLayer(_GamePlayUI);
  const bool tutorialDone = PlayerPrefs::GetInt(std::string(ProgressKeys::kKivraTutorialDone)) == 1;
  // Numbered levels only: the menu's endless button leaves the single-player flag set as well, and a
  // race has set its own flag by now.
  const bool numberedLevel =
      GlobalVariables::isSinglePlayerMode && !GlobalVariables::isEndlessMode && !GlobalVariables::isMultiPlayerMode;
  if (!tutorialDone && numberedLevel) {
    isTutorialMode = true;
    if (NewTutorialUI) _TutorialComplete = NewTutorialUI->GetComponent<ButtonAnims>();
    ChangeInstructionState(e_INSTRUCTION_STATE::CameraButton);
    Debug::Log("instrucion true");
    // The timer stays stopped until the tutorial ends.
  } else {
    ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
    isTutorialMode = false;
    if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
  }
}

// ---------------------------------------------------------------------------------------------------
// Per-frame loop

void GamePlayManager::Update() {
  UpdatedSpeed();
  TouchHandler();
  OnUpdatedXPValues();
  OnDirectionChangeSlider();
  // Seen every frame, so that a state left and entered again between two presses or two delayed
  // steps still counts as a new situation.
  ObserveState();
  ShowWaitingMessage();
}

// ---------------------------------------------------------------------------------------------------
// Situations

void GamePlayManager::ObserveState() {
  if (GlobalVariables::mGameState == seenState_) return;
  seenState_ = GlobalVariables::mGameState;
  ++situation_;
}

unsigned GamePlayManager::situation() {
  ObserveState();
  return situation_;
}

bool GamePlayManager::TakePress(std::string_view name, bool onePress) {
  auto has = [name](const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  const std::int64_t frame = Time::frameCount();
  if (frame != onePressFrame_) {
    pressedThisFrame_.clear();
    onePressFrame_ = frame;
  }
  if (has(pressedThisFrame_)) return false;
  if (!onePress) return true;
  const unsigned now = situation();
  if (now != onePressSituation_) {
    pressedOnce_.clear();
    onePressSituation_ = now;
  }
  if (has(pressedOnce_)) return false;
  pressedOnce_.emplace_back(name);
  pressedThisFrame_.emplace_back(name);
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Panels and the floating message

void GamePlayManager::SetToVisibleLayer(Transform* panel) {
  if (!panel) return;
  if (Canvas* canvas = panel->gameObject()->GetComponent<Canvas>()) canvas->SetEnabled(true);
}

void GamePlayManager::SetToInVisibleLayer(Transform* panel) {
  if (!panel) return;
  if (Canvas* canvas = panel->gameObject()->GetComponent<Canvas>()) canvas->SetEnabled(false);
}

void GamePlayManager::ResetWarningTextPosition() {
  if (!_WarningText) return;
  GameObject* go = _WarningText->gameObject();
  Tween::Stop(go, TweenKind::Move);
  if (warningAnchorKnown_) go->transform()->SetLocalPosition(warningTextAnchor_);
}

void GamePlayManager::SetWarningText(const std::string& text, const Vec4& color, int delay) {
  if (_WarningText) {
    _WarningText->text = text;
    ResetWarningTextPosition();
    GameObject* go = _WarningText->gameObject();
    OnWarningTextYPosition = go->transform()->localPosition().y;
    Tween::MoveTo(go, Vec3(0.0f, OnWarningTextYPosition + kWarningRise, 0.0f), kWarningSeconds)
        .Local()
        .Axes(Axis::Y)
        .Ease(Ease::Linear)
        .Delay(static_cast<float>(delay));
    _WarningText->color = color;
  }
  // Not cancelled by a later message: each message clears whatever shows 1.5 s after it was set.
  Invoke(&GamePlayManager::disableWaringingText, kWarningSeconds);
}

void GamePlayManager::disableWaringingText() {
  if (!_WarningText) return;
  _WarningText->text.clear();
  ResetWarningTextPosition();
}

void GamePlayManager::CheckSoundImage() {
  if (!_SoundBtn) return;
  const bool muted = PlayerPrefs::GetInt(GlobalVariables::sSoundsString) == 1;
  _SoundBtn->sprite = _SoundImgs[muted ? 1 : 0];
}

// ---------------------------------------------------------------------------------------------------
// Freezing

void GamePlayManager::freezeRigidBodies() {
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (!train) return;
  allrigidBodies.clear();
  for (Rigidbody* body : train->transform()->root()->gameObject()->GetComponentsInChildren<Rigidbody>(true)) {
    allrigidBodies.emplace_back(body);
    bool recorded = std::any_of(selectedBodies.begin(), selectedBodies.end(),
                                [body](const Ref<Rigidbody>& r) { return r.get() == body; });
    if (!recorded) selectedBodies.emplace_back(body);
    body->velocity = Vec3(0.0f);
    body->angularVelocity = Vec3(0.0f);
    body->drag = 1000.0f;
    body->angularDrag = 1000.0f;
  }
}

void GamePlayManager::UnFreezeRigidBodies() {
  for (const Ref<Rigidbody>& ref : selectedBodies) {
    Rigidbody* body = ref.get();
    if (!body) continue;
    body->velocity = Vec3(0.0f);
    body->angularVelocity = Vec3(0.0f);
    body->drag = 0.0f;
    body->angularDrag = 0.0f;
  }
}

void GamePlayManager::StopTrainImediatly() {
  if (TrainBreakScript* brake = TrainBreakScript::Instance()) {
    brake->UseBreak();
    brake->PostBreak();
  }
  freezeRigidBodies();
}

// ---------------------------------------------------------------------------------------------------
// Pause

void GamePlayManager::EnablePausePopUp() {
  if (_Pause) {
    _Pause->CallAllAnims();
    SetToVisibleLayer(_Pause->transform());
  }
  SetToInVisibleLayer(_GamePlayUI);
  SetState(eGAME_STATE::Station);
  _ExitState = eGAME_STATE::Pause;
  ScheduleStop({eGAME_STATE::Station, eGAME_STATE::Pause}, kPauseDelay);
}

void GamePlayManager::OnPauseClick() { EnablePausePopUp(); }

void GamePlayManager::ScheduleStop(DelayedStop stop, float seconds) {
  // One stop at a time: the newest is the one the level waits for.
  CancelInvoke(&GamePlayManager::SetDelayOnPause);
  delayedStop_ = stop;
  Invoke(&GamePlayManager::SetDelayOnPause, seconds);
}

void GamePlayManager::DropScheduledStop() {
  CancelInvoke(&GamePlayManager::SetDelayOnPause);
  delayedStop_.reset();
}

void GamePlayManager::SetDelayOnPause() {
  if (!delayedStop_) return;
  const DelayedStop stop = *delayedStop_;
  delayedStop_.reset();
  const bool message = stop.enters == eGAME_STATE::Instruction;
  if (GlobalVariables::mGameState != stop.heldIn) {
    // The level moved on meanwhile; a message drawn for driving waits until the level drives again.
    if (message) PutMessageAside();
    return;
  }
  // The message was taken down in its first moment: there is nothing to stop time for.
  if (message && !IsInstructionAvlaiable) return;
  Time::SetTimeScale(0.0f);
  SetState(stop.enters);
}

void GamePlayManager::makedelaypause() { Time::SetTimeScale(0.0f); }

void GamePlayManager::ClosePausePopUp() {
  DropScheduledStop();
  SetState(eGAME_STATE::GamePlay);
  Time::SetTimeScale(1.0f);
  SetToVisibleLayer(_GamePlayUI);
  if (_Pause) {
    SetToInVisibleLayer(_Pause->transform());
    _Pause->ReverseAll();
  }
}

void GamePlayManager::StopLevelTimer() {
  if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = false;
}

// ---------------------------------------------------------------------------------------------------
// Camera views

void GamePlayManager::ReAimCamera() {
  // The driving camera re-reads GlobalVariables::mCameraMode and takes up the new view.
  if (auto* cam = CameraSmoothFollowWithRotation::Instance()) cam->SetTargetForCameraToFollow();
}

void GamePlayManager::SetCameraBasedOnTag(int tag) {
  iCameraCurrentView = tag;
  switch (tag) {
    case 0: GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView; break;
    case 1:
    case 2: GlobalVariables::mCameraMode = e_CAMERA_MODE::FrontView; break;
    case 3: GlobalVariables::mCameraMode = e_CAMERA_MODE::TrainFullView; break;
    case 4: GlobalVariables::mCameraMode = e_CAMERA_MODE::StationView; break;
    case 10: GlobalVariables::mCameraMode = e_CAMERA_MODE::CrashView; break;
    default: break;
  }
  ReAimCamera();
}

void GamePlayManager::OnChangeCameraButtonClick() {
  if (isStaticCamera) return;
  // The button's own numbering (0 free hand, 1 front, 2 full train) differs from the tag table above.
  ++iCameraCurrentView;
  if (iCameraCurrentView >= 3) {
    iCameraCurrentView = 0;
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
  } else if (iCameraCurrentView == 2) {
    GlobalVariables::mCameraMode = e_CAMERA_MODE::TrainFullView;
  } else if (iCameraCurrentView == 1) {
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FrontView;
  } else if (iCameraCurrentView == 0) {
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
  }
  ReAimCamera();
}

void GamePlayManager::OnStaticCameraEntry(e_CAMERA_MODE mode, Transform* target) {
  isStaticCamera = true;
  cameraOldTag = iCameraCurrentView;
  Debug::Log("cameraOldTag :" + std::to_string(cameraOldTag));
  if (mode == e_CAMERA_MODE::OnPlaceView) _currentTraget = target;
  // The mode is stored here too, so the view is right in a scene without the driving camera.
  GlobalVariables::mCameraMode = mode;
  if (auto* cam = CameraSmoothFollowWithRotation::Instance()) cam->SetCameraToStatic(mode);
}

void GamePlayManager::OnStaticCameraExit() {
  isStaticCamera = false;
  iCameraCurrentView = 0;
  SetCameraBasedOnTag(0);
}

void GamePlayManager::OnTunnelEnterTrain(bool entered) {
  // On the endless track the section's weather stops inside a tunnel and is drawn again outside.
  if (PatternManager* patterns = PatternManager::Instance()) {
    patterns->RequestToEnableEffect(patterns->currentPatternId, entered);
  }
  isTrainOnTunnel = entered;
  if (entered) {
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
    ReAimCamera();
  }
}

}  // namespace rx
