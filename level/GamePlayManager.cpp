#include "level/GamePlayManager.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "camera/CameraSmoothFollowWithRotation.h"
#include "frontend/ButtonAnims.h"
#include "level/GameTimerHandler.h"
#include "level/InstructionHandler.h"
#include "level/LevelData.h"
#include "level/LevelEnabler.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PathMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/GameManager.h"
#include "state/GlobalVariables.h"
#include "state/LevelManager.h"
#include "state/ProgressKeys.h"
#include "state/SoundController.h"
#include "train/AIWayPointMovement.h"
#include "train/CatchTrainHandler.h"
#include "train/CharacterAnimSelector.h"
#include "train/TrainBreakScript.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainMovementScript.h"

namespace rx {

namespace {

constexpr Vec4 kWhite{1, 1, 1, 1};
constexpr Vec4 kRed{1, 0, 0, 1};
constexpr Vec4 kGreen{0, 1, 0, 1};
// How far (canvas units) and for how long (s) the floating message rises, and when it is cleared.
constexpr float kWarningRise = 400.0f;
constexpr float kWarningSeconds = 1.5f;
// The pause pop-up shows at once; time stops this much later, while the train is held as at a station.
constexpr float kPauseDelay = 0.8f;
constexpr float kInstructionPauseDelay = 0.2f;
// Station stops: the drag that holds the train while it stands, how long the doors stay with the
// passengers, the endless mode's arrival reward and how long its stop lasts.
constexpr float kStationDrag = 100.0f;
constexpr float kStopSeconds = 3.0f;
constexpr float kDoorCloseSeconds = 1.0f;
constexpr float kEndlessStopSeconds = 6.0f;
constexpr int kEndlessArrivalCoins = 500;
constexpr float kGoAgainDelay = 1.0f;
constexpr int kGoAheadMessageDelay = 3;
// Passengers walk to points nearer than this, at 0.5 s per unit of distance.
constexpr float kWalkReach = 1000.0f;
constexpr float kWalkSecondsPerUnit = 0.5f;
constexpr float kBoardingWalkDelay = 0.1f;
constexpr float kBoardedHideSeconds = 3.0f;
// The result is filled in this long after completion; the failure pop-up follows a final failure.
constexpr float kResultDelay = 0.9f;
constexpr float kFailurePopUpDelay = 0.5f;
constexpr float kCrashReverseSeconds = 12.0f;
// A completion without stars still pays this much.
constexpr int kStarlessCoins = 1000;
// The unlocked-level count never rises from this many on.
constexpr int kUnlockCountCap = 30;
// Each result star comes in shrinking from this scale to its own.
constexpr Vec3 kStarStartScale{2.0f, 2.0f, 1.0f};
constexpr float kStarSeconds = 0.1f;

template <class T>
T* FindComponentOn(std::string_view objectName) {
  GameObject* go = GameObject::Find(objectName);
  return go ? go->GetComponent<T>() : nullptr;
}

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

SoundController* Sound() { return SoundController::Instance(); }

void Click() {
  if (SoundController* s = Sound()) s->OnButtonClick();
}

void SetState(eGAME_STATE state) { GlobalVariables::mGameState = state; }

Text* TextOf(GameObject* go) { return go ? go->GetComponent<Text>() : nullptr; }

const char* BoolText(bool b) { return b ? "True" : "False"; }

void AddStoredCoins(int amount) {
  const std::string key(ProgressKeys::kTotalCoinsAvaliable);
  PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) + amount);
}

// The level last started from the level-selection page. A level opened without that page (the key is
// absent or holds no level) keeps the number of the level being played, so its result is never filed
// under level 0.
int StoredCurrentLevel() {
  const std::string key(ProgressKeys::kCurrentLevelPlayerpref);
  const int stored = PlayerPrefs::GetInt(key);
  if (!PlayerPrefs::HasKey(key) || stored < 1) return GlobalVariables::iCurrentLevel;
  return stored;
}

// Adverts come from the ad facade (AdManager), which a later part of the build adds; these are the
// only places the level calls it, and until it exists no advert shows.
void ShowInterstitialAdvert() {}
void ShowRewardedAdvert() {}
void ShowMoreGamesPage() {}

}  // namespace

GamePlayManager* GamePlayManager::Instance() { return instance_.Get(); }

// ---------------------------------------------------------------------------------------------------
// Level start

void GamePlayManager::Start() {
  SnowEffect = GameObject::Find("Snow");
  if (SnowEffect) SnowEffect->SetActive(false);
  RainEffect = GameObject::Find("Rain_Drop");
  if (RainEffect) RainEffect->SetActive(false);
  // The level-selection page's "returned from a completed level" flag is cleared here once that page
  // exists in the build (LevelSelectionHandler::FromComplete).
  GlobalVariables::mInsState = e_INSTRUCTION_STATE::NoInstruction;
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;
  SetDataOnStart();
  f_DiffInSpeed = 0.0f;
  InGameCoins = 0;
  InGameDistance = 0.0f;
  disableWaringingText();
  if (SoundController* s = Sound()) s->playTrainCrowd();
  // A race sets it again when it starts its computer train.
  GlobalVariables::isMultiPlayerMode = false;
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
  for (ButtonAnims* popUp : {_LevelComplete.get(), _LevelFailed.get(), _Pause.get(), _ExitPopUp.get(),
                             _SharePopUp.get(), _RatePopUp.get(), _LevelCrashed.get()}) {
    if (popUp) SetToInVisibleLayer(popUp->transform());
  }

  if (_scrLevelData && !_scrLevelData->_levelInfo.empty()) {
    const LevelInfo& info = _scrLevelData->_levelInfo[0];
    GlobalVariables::iCurrentLevel = info._LevelNo;
    if (!GlobalVariables::isEndlessMode) {
      if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->UpdateTime(info._LevelSec);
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
  SetToVisibleLayer(_CatchTrainUI);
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
  Invoke(&GamePlayManager::SetDelayOnPause, kPauseDelay);
}

void GamePlayManager::OnPauseClick() { EnablePausePopUp(); }

void GamePlayManager::SetDelayOnPause() {
  Time::SetTimeScale(0.0f);
  SetState(_ExitState);
}

void GamePlayManager::makedelaypause() { Time::SetTimeScale(0.0f); }

void GamePlayManager::ClosePausePopUp() {
  SetState(eGAME_STATE::GamePlay);
  Time::SetTimeScale(1.0f);
  SetToVisibleLayer(_GamePlayUI);
  if (_Pause) {
    SetToInVisibleLayer(_Pause->transform());
    _Pause->ReverseAll();
  }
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
  // In the endless mode the pattern manager switches the section's tunnel effect here
  // (PatternManager::RequestToEnableEffect with its currentPatternId) once it is part of the build.
  isTrainOnTunnel = entered;
  if (entered) {
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
    ReAimCamera();
  }
}

// ---------------------------------------------------------------------------------------------------
// Driver controls and speed

void GamePlayManager::UpdatedSpeed() {
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (!train) return;
  // Outside the endless mode the route progress pointer (PointerHandler::UpdateToProcess) advances
  // here once it is part of the build.

  const int speed = static_cast<int>(train->m_fTrainSpeed);
  // Each band's sound starts once when the band is entered, not every frame.
  if (speed >= 50) {
    if (!goingSpeed) {
      if (SoundController* s = Sound()) s->TrainFastSound();
      goingSpeed = true;
      goingSlow = false;
    }
  } else if (speed >= 1) {
    if (!goingSlow) {
      if (SoundController* s = Sound()) s->TrainSlowSound();
      goingSlow = true;
      crowdSnd = true;
      goingSpeed = false;
    }
  } else if (crowdSnd) {
    crowdSnd = false;
    if (SoundController* s = Sound()) s->playTrainidle();
    goingSlow = false;
    goingSpeed = false;
  }

  if (_gSpeed) {
    if (LevelEnabler::TrainDirection == 1) {
      _gSpeed->text = std::to_string(speed);
    } else {
      _gSpeed->text = "R" + std::to_string(speed);
    }
    _gSpeed->color = speed > train->m_iSpeedLimiterValue ? _cColorForWaringText : _cColorForNormalText;
  }
  if (LevelEnabler::TrainDirection == -1 && speed == 0) LevelEnabler::ReverseDone = true;
}

void GamePlayManager::TouchHandler() { OnAccelerometerSlider(); }

void GamePlayManager::OnAccelerometerSlider() {
  if (isTutorialCompletePopUpShow || !_gAccelSlider) return;
  if (IsInstructionAvlaiable && GlobalVariables::mInsState != e_INSTRUCTION_STATE::Accelration) return;
  if (isReverse) return;
  const float value = _gAccelSlider->value();
  f_DiffInSpeed = value;
  if (LevelEnabler::TrainDirection == -1 && value <= 0.0f) f_DiffInSpeed = 0.0f;
  if (IsInstructionAvlaiable && f_DiffInSpeed > 0.5f) ChangeInstructionState(e_INSTRUCTION_STATE::Break);
}

void GamePlayManager::OnDirectionChangeSlider() {
  if (isTutorialCompletePopUpShow || mDirectionToChange == eDIRECTION_TO_CHANGE::None) return;
  if (!_gDirectionChangeSlider) return;
  const float value = _gDirectionChangeSlider->value();
  if ((value > 0.1f && mDirectionToChange == eDIRECTION_TO_CHANGE::Right) ||
      (value < -0.1f && mDirectionToChange == eDIRECTION_TO_CHANGE::Left)) {
    RequestToSwipe();
  }
}

void GamePlayManager::OnDirectionChnageSliderClick() { OnDirectionChangeSlider(); }

void GamePlayManager::RequestToSwipe() {
  // The level's switch list; the endless mode's section lists join once the pattern manager exists.
  LevelManager* level = LevelManager::Instance();
  const int index = mi_DirectionChangeArrayVal;
  const bool inList = level && index >= 0 && index < static_cast<int>(level->_scrTrackChange.size());
  if (inList) {
    // The junction's switch is thrown and its direction marker (the switch's first child) hidden.
    if (TrackChangeHandler* junction = level->_scrTrackChange[static_cast<size_t>(index)].trackChanger) {
      junction->OnChangeTrackClick();
      if (junction->transform()->childCount() > 0) junction->transform()->GetChild(0)->gameObject()->SetActive(false);
    }
  }
  mDirectionToChange = eDIRECTION_TO_CHANGE::None;
  ++mi_DirectionChangeArrayVal;
}

void GamePlayManager::ChangeAIDirection(eDIRECTION_TO_CHANGE direction) {
  Debug::Log("--:ChangeAIDirection:=" + ToString(direction));
  if (direction == mDirectionToChange) RequestToSwipe();
}

void GamePlayManager::RequestToResetDirectionChangeValue() {
  mi_DirectionChangeArrayVal = 0;
  // The next pattern's sky and lights are switched here (PatternManager skyboxes and lights at
  // nextPatternId) once the endless pattern manager is part of the build.
}

void GamePlayManager::SetSpeedLimit(int limit) {
  _SpeedLimitText = FindComponentOn<Text>("MaxSpeedText");
  if (_SpeedLimitText) _SpeedLimitText->text = std::to_string(limit);
}

void GamePlayManager::OnHornClick() {
  if (!mb_HornEnabled) return;
  mb_HornEnabled = false;
  mi_XPPoint += 250;
  calculateStarsCountInUpdate();
  SetWarningText("250XP", kWhite, 0);
}

void GamePlayManager::OnResetHornBool(bool enabled) {
  if (!enabled && mb_HornEnabled) {
    // The zone is left without the horn having been blown.
    SetWarningText("- 100XP", kRed, 0);
    mi_XPPoint = std::max(0, mi_XPPoint - 100);
    calculateStarsCountInUpdate();
  }
  mb_HornEnabled = enabled;
}

// ---------------------------------------------------------------------------------------------------
// Scoring while driving

void GamePlayManager::OnUpdatedXPValues() {
  mf_TimerToCalculateXP += Time::deltaTime();
  if (mf_TimerToCalculateXP < mf_TimerTargetToCalculateXP) return;
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (!train) return;
  const int speed = static_cast<int>(train->m_fTrainSpeed);
  // Not reset while the condition fails, so the first frame in which it holds again pays at once.
  if (speed > 10 && speed <= train->m_iSpeedLimiterValue) {
    mf_TimerToCalculateXP = 0.0f;
    mi_XPPoint += 5;
    calculateStarsCountInUpdate();
  }
}

void GamePlayManager::calculateStarsCountInUpdate() {
  if (_XPText) _XPText->text = std::to_string(mi_XPPoint);
  // Three stars, once reached, stay even if XP drops again.
  if (previousStarsCount == 3) return;
  int stars = 0;
  if (mi_XPPoint >= requiredXP3) {
    stars = 3;
  } else if (mi_XPPoint >= requiredXP2) {
    stars = 2;
  } else if (mi_XPPoint >= requiredXP1) {
    stars = 1;
  }
  previousStarsCount = stars;
  unlockedStars = stars;
}

void GamePlayManager::OnSignalBroke() {
  SetWarningText("Signal broke -100xp", kRed, 0);
  mi_XPPoint = std::max(0, mi_XPPoint - 100);
  calculateStarsCountInUpdate();
}

// ---------------------------------------------------------------------------------------------------
// Tutorial steps

void GamePlayManager::ChangeInstructionState(e_INSTRUCTION_STATE step) {
  GlobalVariables::mInsState = step;
  if (InstructionHandler* hand = InstructionHandler::Instance()) hand->ChangeInstructionState();
  IsInstructionAvlaiable = step != e_INSTRUCTION_STATE::NoInstruction;
}

void GamePlayManager::SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE step) {
  if (step == e_INSTRUCTION_STATE::ChangeDirection_Left || step == e_INSTRUCTION_STATE::ChangeDirection_Right) {
    GlobalVariables::mInsSubState = step;
    step = e_INSTRUCTION_STATE::ChangeDirection;
  }
  _ExitState = eGAME_STATE::Instruction;
  ChangeInstructionState(step);
  Invoke(&GamePlayManager::SetDelayOnPause, kInstructionPauseDelay);
}

void GamePlayManager::ContinueLevelAfterTutorial() {
  ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
  if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
  SetState(eGAME_STATE::GamePlay);
  isTutorialMode = false;
  IsInstructionAvlaiable = false;
  isTutorialCompletePopUpShow = false;
  PlayerPrefs::SetInt(ProgressKeys::kKivraTutorialDone, 1);
}

void GamePlayManager::OnInstructionOkButtonClick(e_INSTRUCTION_STATE step) {
  if (step == e_INSTRUCTION_STATE::NoInstruction) Time::SetTimeScale(1.0f);
  // Through ChangeInstructionState, so that leaving the tutorial also releases the controls it holds
  // back (IsInstructionAvlaiable).
  ChangeInstructionState(step);
}

// ---------------------------------------------------------------------------------------------------
// Station stops

int GamePlayManager::LevelStopsLeft() const {
  if (!_scrLevelData || _scrLevelData->_levelInfo.empty()) return 0;
  return _scrLevelData->_levelInfo[0]._LevelStop;
}

void GamePlayManager::OnStationStopLevelBase() {
  cameraOldTag = iCameraCurrentView;
  SetWarningText("Station Reached", kGreen, 0);
  SetCameraBasedOnTag(4);
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (train) train->RequestToRigiDrag(kStationDrag);
  if (_scrLevelData && !_scrLevelData->_levelInfo.empty()) --_scrLevelData->_levelInfo[0]._LevelStop;
  SetState(LevelStopsLeft() > 0 ? eGAME_STATE::MiddleStation : eGAME_STATE::LastStation);
  SetToInVisibleLayer(_GamePlayUI);
  SetToVisibleLayer(_CatchTrainUI);
  // The level's one list of leaving passengers gets off at every stop; the doors stay open.
  if (train) train->OpenDoor();
  OnStationLeaveTrain();
  StartCoroutine(ieRequestToDoorButton(kStopSeconds, true, eGAME_STATE::LastStation));
}

void GamePlayManager::OnStationStopEndless() {
  cameraOldTag = iCameraCurrentView;
  SetWarningText("Station Reached", kGreen, 0);
  SetCameraBasedOnTag(4);
  SetState(eGAME_STATE::Station);
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (train) {
    train->RequestToRigiDrag(kStationDrag);
    train->OpenDoor();
  }
  OnStationReached();
  // Arriving while the clock still runs is rewarded; the clock then waits until the train drives on.
  GameTimerHandler* timer = GameTimerHandler::Instance();
  if (timer && timer->isTimmerUpdate) {
    InGameCoins += kEndlessArrivalCoins;
    SetWarningText("+500 Coins", kWhite, 0);
    if (GameManager* progress = GameManager::Instance()) {
      AddStoredCoins(kEndlessArrivalCoins);
      progress->totalCoins += kEndlessArrivalCoins;
    }
    timer->isTimmerUpdate = false;
  }
  Invoke(&GamePlayManager::CheckForLevelComplete, kEndlessStopSeconds);
}

void GamePlayManager::CheckForLevelComplete() {
  const eGAME_STATE state = GlobalVariables::mGameState;
  if (state != eGAME_STATE::MiddleStation && state != eGAME_STATE::LastStation && state != eGAME_STATE::Station) {
    // The stop has already moved on (a door button and the stop's own routine both end it).
    Debug::Log("CheckForLevelComplete ignored in " + ToString(state));
    return;
  }
  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->RequestToRigiDrag(0.0f);
  if (GlobalVariables::isEndlessMode || LevelStopsLeft() > 0) {
    RequestToHideStationObject(_iCurrentStationIndex);
    SetCameraBasedOnTag(cameraOldTag);
    SetToVisibleLayer(_GamePlayUI);
    SetToInVisibleLayer(_CatchTrainUI);
    if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
    SetState(eGAME_STATE::GamePlay);
    // The index moves on only a second later: a stop within that second still uses the old one.
    Invoke(&GamePlayManager::GoAgain, kGoAgainDelay);
  } else {
    if (SoundController* s = Sound()) s->PlayLevelComplete();
    OnLevelCompleted();
  }
}

void GamePlayManager::GoAgain() {
  ++_iCurrentStationIndex;
  SetWarningText("Go Ahead for Next Station", kWhite, kGoAheadMessageDelay);
}

void GamePlayManager::RequestToHideStationObject(int stationIndex) {
  if (GlobalVariables::isEndlessMode) {
    // The endless mode's station is the current track pattern's _stationInfo; it is hidden here once
    // the pattern manager (PatternManager) is part of the build.
    return;
  }
  LevelManager* level = LevelManager::Instance();
  if (!level || stationIndex < 0 || stationIndex >= static_cast<int>(level->_stationCharacterInfo.size())) {
    Debug::LogError("RequestToHideStationObject: the level has no station " + std::to_string(stationIndex));
    return;
  }
  const StationCharacterInfo& station = level->_stationCharacterInfo[static_cast<size_t>(stationIndex)];
  if (Collider* trigger = station._StationTrigger) trigger->SetEnabled(false);
  if (GameObject* stopPoint = station._StationStopPoint) stopPoint->SetActive(false);
  if (GameObject* blocker = station._StationRoadBlocker) blocker->SetActive(false);
}

void GamePlayManager::WalkToNearestDoor(GameObject* figure, const std::vector<Ref<GameObject>>& doorPoints) {
  const Vec3 from = figure->transform()->position();
  GameObject* nearest = nullptr;
  float nearestDistance = kWalkReach;
  for (const Ref<GameObject>& ref : doorPoints) {
    GameObject* point = ref.get();
    if (!point) continue;
    const float d = glm::distance(from, point->transform()->position());
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = point;
    }
  }
  if (!nearest) return;
  if (auto* pose = figure->GetComponent<CharacterAnimSelector>()) {
    pose->SetAllStateFalse();
    pose->walk = true;
    pose->NormalWalk = true;
    pose->_changeState = true;
  }
  Tween::MoveTo(figure, nearest->transform()->position(), nearestDistance * kWalkSecondsPerUnit)
      .Delay(kBoardingWalkDelay)
      .Ease(Ease::Linear)
      .OrientToPath();
}

Routine GamePlayManager::HideBoardedPassengers(std::vector<Ref<GameObject>> figures) {
  co_await WaitForSeconds{kBoardedHideSeconds};
  for (const Ref<GameObject>& ref : figures) {
    GameObject* figure = ref.get();
    if (!figure) continue;
    Tween::Stop(figure);
    figure->SetActive(false);
  }
}

void GamePlayManager::OnStationCatchTrain() {
  LevelManager* level = LevelManager::Instance();
  if (!level || level->_characterInStation.empty()) return;
  TrainMovementScript* train = TrainMovementScript::Instance();
  std::vector<Ref<GameObject>> boarding;
  for (const StationCharacter& passenger : level->_characterInStation) {
    GameObject* figure = passenger._Character;
    if (!figure) continue;
    if (auto* walker = figure->GetComponent<PathMover>()) walker->Stop();
    if (train) {
      WalkToNearestDoor(figure, passenger.isStationObjectOnLeftSide ? train->_LeftSideDoorPoints
                                                                    : train->_RightSideDoorPoints);
    }
    boarding.emplace_back(figure);
  }
  GameManager::isCharaterAnimationEnable = false;
  StartCoroutine(HideBoardedPassengers(std::move(boarding)));
}

void GamePlayManager::OnStationReached() {
  std::vector<GameObject*> passengers;
  if (GlobalVariables::isEndlessMode) {
    // The endless mode's waiting passengers are the current track pattern's _characterInfo; they board
    // here once the pattern manager (PatternManager) is part of the build.
  } else if (LevelManager* level = LevelManager::Instance()) {
    const int index = _iCurrentStationIndex;
    if (index >= 0 && index < static_cast<int>(level->_stationCharacterInfo.size())) {
      for (const CharacterInfo& c : level->_stationCharacterInfo[static_cast<size_t>(index)]._characterInStation) {
        if (GameObject* figure = c._Character) passengers.push_back(figure);
      }
    }
  }
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (passengers.empty() || !train) return;
  const std::vector<Ref<GameObject>>& doorPoints =
      mb_IsStationLeftSide ? train->_LeftSideDoorPoints : train->_RightSideDoorPoints;
  if (doorPoints.empty()) return;
  std::vector<Ref<GameObject>> boarding;
  for (GameObject* figure : passengers) {
    WalkToNearestDoor(figure, doorPoints);
    boarding.emplace_back(figure);
  }
  GameManager::isCharaterAnimationEnable = false;
  StartCoroutine(HideBoardedPassengers(std::move(boarding)));
}

void GamePlayManager::OnStationLeaveTrain() {
  StopLevelTimer();
  LevelManager* level = LevelManager::Instance();
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (!level || !train) return;
  for (size_t k = 0; k < level->_Characters.size(); ++k) {
    const LeaveCharacters& entry = level->_Characters[k];
    // Entry k leaves through door point k of its side.
    const std::vector<Ref<GameObject>>& points = entry.isLeftSide ? train->_LeftSideDoorPoints : train->_RightSideDoorPoints;
    GameObject* door = k < points.size() ? points[k].get() : nullptr;
    if (!door || !entry._Character) {
      Debug::LogError("OnStationLeaveTrain: leaving passenger " + std::to_string(k) + " has no door point or figure");
      continue;
    }
    GameObject* figure = Instantiate(entry._Character, door->transform()->position(), door->transform()->rotation());
    GameObject* end = entry._EndPoint;
    if (!figure || !end) continue;
    const Vec3 target = end->transform()->position();
    const float d = glm::distance(figure->transform()->position(), target);
    if (d >= kWalkReach) continue;
    if (auto* pose = figure->GetComponent<CharacterAnimSelector>()) {
      pose->walk = true;
      pose->NormalWalk = true;
      pose->_changeState = true;
    }
    Tween::MoveTo(figure, target, d * kWalkSecondsPerUnit).Ease(Ease::Linear).OrientToPath();
  }
}

void GamePlayManager::doorclose() {
  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->CloseDoor();
  StartCoroutine(ieRequestToDoorButton(kDoorCloseSeconds, true, eGAME_STATE::StartStation));
}

Routine GamePlayManager::ieRequestToDoorButton(float wait, bool continuePlay, eGAME_STATE stationKind) {
  if (CatchTrainHandler* doors = CatchTrainHandler::Instance()) {
    if (GameObject* open = doors->btnDoor[0]) open->SetActive(false);
  }
  co_await WaitForSeconds{wait};
  if (CatchTrainHandler* doors = CatchTrainHandler::Instance()) {
    if (GameObject* close = doors->btnDoor[1]) close->SetActive(!continuePlay);
  }
  if (!continuePlay) co_return;
  if (stationKind == eGAME_STATE::StartStation) {
    StartGamePlayAfterInitialCameraPos();
    SetToInVisibleLayer(_CatchTrainUI);
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
    ReAimCamera();
  } else if (stationKind == eGAME_STATE::MiddleStation || stationKind == eGAME_STATE::LastStation) {
    CheckForLevelComplete();
  }
}

void GamePlayManager::OnDoorButton(const std::string& name) {
  TrainMovementScript* train = TrainMovementScript::Instance();
  CatchTrainHandler* doors = CatchTrainHandler::Instance();
  // At the start station each door button plays its own click, when it carries one. The button is
  // hidden right after the press, which would cut its own source off at once, so its clip plays on the
  // sound controller's button channel when there is one.
  auto ownClick = [doors](size_t button) {
    GameObject* go = doors ? doors->btnDoor[button].get() : nullptr;
    AudioSource* own = go ? go->GetComponent<AudioSource>() : nullptr;
    if (!own || !own->clip) return;
    SoundController* sound = Sound();
    AudioSource* channel = sound ? sound->_ButtonSource.get() : nullptr;
    if (channel && channel->isActiveAndEnabled()) {
      channel->PlayOneShot(own->clip, own->volume);
    } else {
      own->Play();
    }
  };
  switch (GlobalVariables::mGameState) {
    case eGAME_STATE::StartStation:
      if (name == "DoorOpen") {
        ownClick(0);
        if (train) train->OpenDoor();
        OnStationCatchTrain();
        SetToVisibleLayer(_HUDUI);
        StartCoroutine(ieRequestToDoorButton(kStopSeconds, false, eGAME_STATE::StartStation));
      } else if (name == "DoorClose") {
        ownClick(1);
        if (train) train->CloseDoor();
        StartCoroutine(ieRequestToDoorButton(kDoorCloseSeconds, true, eGAME_STATE::StartStation));
      }
      break;
    case eGAME_STATE::MiddleStation:
      if (name == "DoorOpen") {
        Debug::Log("mid station");
        Click();
        if (train) train->OpenDoor();
        OnStationReached();
        StartCoroutine(ieRequestToDoorButton(kStopSeconds, false, eGAME_STATE::MiddleStation));
      } else if (name == "DoorClose") {
        Click();
        if (train) train->CloseDoor();
        StartCoroutine(ieRequestToDoorButton(kDoorCloseSeconds, true, eGAME_STATE::MiddleStation));
      }
      break;
    case eGAME_STATE::LastStation:
      if (name == "DoorOpen") {
        Debug::Log("last station");
        Click();
        if (train) train->OpenDoor();
        OnStationLeaveTrain();
        StartCoroutine(ieRequestToDoorButton(kStopSeconds, true, eGAME_STATE::LastStation));
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------------
// Level result

void GamePlayManager::calculateStarsAndCoinsGained() {
  const std::string levelKey = ProgressKeys::StarsGainedInEachLevel(GlobalVariables::iCurrentLevel);
  if (PlayerPrefs::GetInt(levelKey) < unlockedStars) PlayerPrefs::SetInt(levelKey, unlockedStars);
  int total = 0;
  for (int level = 1; level <= GlobalVariables::iTotalLevels; ++level) {
    total += PlayerPrefs::GetInt(ProgressKeys::StarsGainedInEachLevel(level));
  }
  PlayerPrefs::SetInt(GlobalVariables::sTotalStarsGained, total);
  coinsColledted = _scrLevelData ? _scrLevelData->CoinRewardForStars(unlockedStars) : 0;
  resultPending_ = true;
  Invoke(&GamePlayManager::SetXPandStarsCount, kResultDelay);
}

void GamePlayManager::SetXPandStarsCount() {
  if (!resultPending_) return;
  resultPending_ = false;
  if (Text* xp = TextOf(_LC_XP)) xp->text = std::to_string(mi_XPPoint) + " Km";
  // A level finished without a star still pays and shows two stars (the per-level star key, written
  // before, keeps 0).
  if (coinsColledted == 0) {
    coinsColledted = kStarlessCoins;
    unlockedStars = 2;
  }
  if (Text* reward = TextOf(_LC_Rewards)) reward->text = std::to_string(coinsColledted);
  AddStoredCoins(coinsColledted);
  const std::string buttonKey = ProgressKeys::KivraStarLevel(GlobalVariables::iCurrentLevel);
  if (PlayerPrefs::GetInt(buttonKey) < unlockedStars) PlayerPrefs::SetInt(buttonKey, unlockedStars);

  auto disable = [](GameObject* star) {
    if (Image* image = star ? star->GetComponent<Image>() : nullptr) image->SetEnabled(false);
  };
  switch (unlockedStars) {
    case 1:
      AnimateStar(_LC_S1, nullptr);
      disable(_LC_S2);
      disable(_LC_S3);
      break;
    case 2:
      AnimateStar(_LC_S1, &GamePlayManager::OnStar2_Case2);
      disable(_LC_S3);
      break;
    case 3:
      AnimateStar(_LC_S1, &GamePlayManager::OnStar2_Case3);
      break;
    default:
      disable(_LC_S1);
      disable(_LC_S2);
      disable(_LC_S3);
      break;
  }
  // The level-selection page's "returned from a completed level" flag (LevelSelectionHandler::
  // FromComplete) is set here once that page is part of the build.
}

void GamePlayManager::AnimateStar(GameObject* star, void (GamePlayManager::*next)()) {
  if (!star) {
    if (next) (this->*next)();
    return;
  }
  if (Image* image = star->GetComponent<Image>()) image->SetEnabled(true);
  Tween tween = Tween::ScaleFrom(star, kStarStartScale, kStarSeconds).Ease(Ease::Linear).Owner(this);
  if (next) tween.OnComplete([this, next] { (this->*next)(); });
}

void GamePlayManager::OnStar2_Case2() { AnimateStar(_LC_S2, nullptr); }
void GamePlayManager::OnStar2_Case3() { AnimateStar(_LC_S2, &GamePlayManager::OnStar3_Case3); }
void GamePlayManager::OnStar3_Case3() { AnimateStar(_LC_S3, nullptr); }

void GamePlayManager::FinishPendingResult() {
  if (!resultPending_) return;
  CancelInvoke(&GamePlayManager::SetXPandStarsCount);
  SetXPandStarsCount();
}

void GamePlayManager::StopLevelTimer() {
  if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = false;
}

// ---------------------------------------------------------------------------------------------------
// Outcomes

void GamePlayManager::OnLevelCompleted() {
  if (levelCompleted_) {
    Debug::Log("OnLevelCompleted: the level is already completed");
    return;
  }
  levelCompleted_ = true;
  // A race keeps its clock running up to the finish; a completed level can no longer run out of time.
  StopLevelTimer();
  calculateStarsAndCoinsGained();
  GlobalVariables::iCurrentLevel = StoredCurrentLevel();
  GlobalVariables::iNextLevelToUnlock = std::min(GlobalVariables::iCurrentLevel + 1, GlobalVariables::iTotalLevels);
  const int unlocked = PlayerPrefs::GetInt(GlobalVariables::sTotalUnlockedLevels);
  if (unlocked < GlobalVariables::iNextLevelToUnlock && unlocked < kUnlockCountCap) {
    PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, GlobalVariables::iNextLevelToUnlock);
    Debug::Log("Unlocked" + std::to_string(GlobalVariables::iNextLevelToUnlock));
  }
  EnabledLevelCompletePopUp();
}

void GamePlayManager::EnabledLevelCompletePopUp() {
  if (_LevelComplete) SetToVisibleLayer(_LevelComplete->transform());
  SetToInVisibleLayer(_GamePlayUI);
  SetState(eGAME_STATE::LevelComplete);
  if (_LevelComplete) _LevelComplete->CallAllAnims();
}

void GamePlayManager::LevelCompleteMultiplayer() {
  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->RequestToRigiDrag(0.0f);
  if (SoundController* s = Sound()) s->PlayLevelComplete();
  OnLevelCompleted();
}

void GamePlayManager::OnLevelFailed() {
  if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed) {
    Debug::Log(" show fail " + ToString(GlobalVariables::mGameState));
    return;
  }
  if (failedForGood_) {
    // The coins of this run are paid and the failure pop-up is on its way.
    Debug::Log("OnLevelFailed: the level has already failed");
    return;
  }
  if (mb_isTimeUp) {
    if (Text* timesUp = FindComponentOn<Text>("TimesUpText")) timesUp->SetEnabled(true);
  }
  if (!GlobalVariables::isMultiPlayerMode && !levelCrashed && !mb_isTimeUp) {
    // A first crash offers the way back; the state stays LevelFailed.
    OnLevelCrashed();
    return;
  }
  failedForGood_ = true;
  StopLevelTimer();
  // The crash pop-up's way back is gone: close it so its controls cannot undo the failure.
  if (_LevelCrashed) SetToInVisibleLayer(_LevelCrashed->transform());
  SetCameraBasedOnTag(10);
  if (SoundController* s = Sound()) s->PlayLevelFailed();
  SetState(eGAME_STATE::LevelFailed);
  coinsColledted = _scrLevelData ? _scrLevelData->CoinRewardForStars(unlockedStars) : 0;
  AddStoredCoins(coinsColledted);
  Invoke(&GamePlayManager::EnableLevelFailedPopUp, kFailurePopUpDelay);
  mb_IsBreak = true;
}

void GamePlayManager::OnLevelCrashed() {
  StopTrainImediatly();
  if (_LevelCrashed) {
    SetToVisibleLayer(_LevelCrashed->transform());
    _LevelCrashed->CallAllAnims();
  }
  levelCrashed = true;
}

void GamePlayManager::EnableLevelFailedPopUp() {
  if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed) return;
  RequestToCounter(_LF_Coins, 0.0f, static_cast<float>(InGameCoins), 1.0f, 0.0f, &GamePlayManager::OnUpdateInGame);
  RequestToCounter(_LF_Distance, 0.0f, InGameDistance, 1.0f, 0.5f, &GamePlayManager::OnUpdateDistance);
  if (_LevelFailed) SetToVisibleLayer(_LevelFailed->transform());
  SetToInVisibleLayer(_GamePlayUI);
  SetToInVisibleLayer(_CatchTrainUI);
  SetToInVisibleLayer(_HUDUI);
  SetState(eGAME_STATE::LevelFailed);
  _ExitState = eGAME_STATE::LevelFailed;
  if (_LevelFailed) _LevelFailed->CallAllAnims();
  ShowAdsOnLevelFailed();
}

void GamePlayManager::RequestToCounter([[maybe_unused]] GameObject* textObject, float from, float to, float time,
                                       float delay, void (GamePlayManager::*handler)(float)) {
  Tween::ValueTo(gameObject(), from, to, time)
      .Delay(delay)
      .Ease(Ease::Linear)
      .Owner(this)
      .OnUpdate([this, handler](float value) { (this->*handler)(value); });
}

// The figures count up; each step writes the final value (the tweened number itself is not shown).
void GamePlayManager::OnUpdateInGame(float /*value*/) {
  if (Text* t = TextOf(_LF_Coins)) t->text = std::to_string(coinsColledted);
}

void GamePlayManager::OnUpdateDistance(float /*value*/) {
  if (Text* t = TextOf(_LF_Distance)) t->text = std::to_string(mi_XPPoint) + "Km";
}

void GamePlayManager::ShowAdsOnLevelFailed() { SetState(_ExitState); }

void GamePlayManager::OnSignalBrokeMP() { SetWarningText("Signal broke.", kRed, 0); }

// ---------------------------------------------------------------------------------------------------
// Crash reverse

void GamePlayManager::VWatchedContinue() {
  SetState(eGAME_STATE::GamePlay);
  StopTrainImediatly();
  TakeReverseDirection();
}

void GamePlayManager::TakeReverseDirection() {
  if (_LevelCrashed) SetToInVisibleLayer(_LevelCrashed->transform());
  UnFreezeRigidBodies();
  f_DiffInSpeed = 1.0f;
  isReverse = true;
  LevelEnabler::TrainDirection = -1;
  Invoke(&GamePlayManager::ChangeToNormalDirection, kCrashReverseSeconds);
  Debug::Log(fmt::format("TrainDir: {} isReverse: {} f_DiffInSpeed: {}", LevelEnabler::TrainDirection,
                         BoolText(isReverse), f_DiffInSpeed));
  for (GameObject* explosion : GameObject::FindGameObjectsWithTag("Explosions")) Destroy(explosion);
  if (Collider* aiTrain = TrainCollisionHandler::AiMovingTrainCollider) {
    Transform* parent = aiTrain->transform()->parent();
    if (auto* mover = parent ? parent->gameObject()->GetComponent<AIWayPointMovement>() : nullptr) {
      mover->OnRequestToSetInitialPosition();
    }
  }
  if (crashResetAlertText) crashResetAlertText->SetEnabled(true);
}

void GamePlayManager::ChangeToNormalDirection() {
  levelCrashed = false;
  if (TrainBreakScript* brake = TrainBreakScript::Instance()) {
    brake->UseBreak();
    brake->PostBreak();
  }
  freezeRigidBodies();
  UnFreezeRigidBodies();
  LevelEnabler::TrainDirection = 1;
  isReverse = false;
  if (Collider* obstacle = TrainCollisionHandler::disabledCollider) obstacle->SetEnabled(true);
  if (TrainCollisionHandler* engine = TrainCollisionHandler::mee) engine->EnableCollider();
  if (Collider* aiTrain = TrainCollisionHandler::AiMovingTrainCollider) {
    Transform* parent = aiTrain->transform()->parent();
    if (auto* mover = parent ? parent->gameObject()->GetComponent<AIWayPointMovement>() : nullptr) {
      mover->mb_IsStart = true;
    }
  }
  TrainCollisionHandler::AiMovingTrainCollider = nullptr;
  if (crashResetAlertText) crashResetAlertText->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------------------
// Leaving the level

void GamePlayManager::OnNextLevelClick() {
  FinishPendingResult();
  GlobalVariables::iCurrentLevel = StoredCurrentLevel();
  if (GlobalVariables::iCurrentLevel > GlobalVariables::iTotalLevels) GlobalVariables::iCurrentLevel = 1;
  GlobalVariables::sSceneToBeLoaded = "TrainSelectionPage";
  SceneManager::LoadScene("LoadingPage");
}

void GamePlayManager::OnRetryClick() {
  FinishPendingResult();
  Time::SetTimeScale(1.0f);
  SceneManager::LoadScene(SceneManager::GetActiveSceneName());
}

void GamePlayManager::OnHomeClick() {
  FinishPendingResult();
  Time::SetTimeScale(1.0f);
  GlobalVariables::sSceneToBeLoaded = "MenuScene";
  SceneManager::LoadScene("GameUI");
}

// ---------------------------------------------------------------------------------------------------
// Exit, rate and share pop-ups

void GamePlayManager::EnableExitPopUp() {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  _ExitState = eGAME_STATE::GamePlay;
  if (_ExitPopUp) {
    SetToVisibleLayer(_ExitPopUp->transform());
    _ExitPopUp->CallAllAnims();
  }
  // The state holds the train and keeps the level's own buttons from acting under the pop-up.
  SetState(eGAME_STATE::ExitPopUp);
  Invoke(&GamePlayManager::StopTimeForExitPopUp, kPauseDelay);
}

void GamePlayManager::StopTimeForExitPopUp() {
  if (GlobalVariables::mGameState == eGAME_STATE::ExitPopUp) Time::SetTimeScale(0.0f);
}

void GamePlayManager::CloseExit() {
  if (_ExitPopUp) {
    SetToInVisibleLayer(_ExitPopUp->transform());
    _ExitPopUp->ReverseAll();
  }
  Time::SetTimeScale(1.0f);
  SetState(eGAME_STATE::GamePlay);
}

void GamePlayManager::ShowFailRef() {
  if (_ExitPopUp) {
    SetToInVisibleLayer(_ExitPopUp->transform());
    _ExitPopUp->ReverseAll();
  }
  Time::SetTimeScale(1.0f);
  SetState(eGAME_STATE::LevelFailed);
  OnLevelFailed();
}

void GamePlayManager::OnPlayOnClick() {
  if (_ExitPopUp) {
    SetToInVisibleLayer(_ExitPopUp->transform());
    _ExitPopUp->ReverseAll();
  }
  // The exit pop-up stopped time; closing it must not leave the game frozen.
  Time::SetTimeScale(1.0f);
  if (_ExitState == eGAME_STATE::LevelFailed) {
    if (_LevelFailed) SetToVisibleLayer(_LevelFailed->transform());
    SetState(eGAME_STATE::LevelFailed);
  } else if (_ExitState == eGAME_STATE::LevelComplete) {
    if (_LevelComplete) SetToVisibleLayer(_LevelComplete->transform());
    SetState(eGAME_STATE::LevelComplete);
  } else {
    // Opened while driving: play on.
    SetState(eGAME_STATE::GamePlay);
  }
}

void GamePlayManager::OnShowRatePopUp() {
  if (PlayerPrefs::GetInt(GlobalVariables::_sRatingString) == 1 ||
      PlayerPrefs::GetInt(GlobalVariables::_sRatingCancel) == 1) {
    return;
  }
  if (_RatePopUp) SetToVisibleLayer(_RatePopUp->transform());
  if (_LevelComplete) SetToInVisibleLayer(_LevelComplete->transform());
  if (_RatePopUp) _RatePopUp->CallAllAnims();
  SetState(eGAME_STATE::Rate);
}

void GamePlayManager::OnRateClick() {
  PlayerPrefs::SetInt(GlobalVariables::_sRatingString, 1);
  Application::OpenURL(storePageUrl);
  CloseRatePopUp();
}

void GamePlayManager::OnCancelRateClick() {
  PlayerPrefs::SetInt(GlobalVariables::_sRatingCancel, 1);
  CloseRatePopUp();
}

void GamePlayManager::OnLaterClick() { CloseRatePopUp(); }

void GamePlayManager::CloseRatePopUp() {
  if (_LevelComplete) SetToVisibleLayer(_LevelComplete->transform());
  if (_RatePopUp) {
    SetToInVisibleLayer(_RatePopUp->transform());
    _RatePopUp->ReverseAll();
  }
  SetState(eGAME_STATE::LevelComplete);
}

void GamePlayManager::OnSharePopUp() {
  if (_SharePopUp) SetToVisibleLayer(_SharePopUp->transform());
  if (_LevelComplete) SetToInVisibleLayer(_LevelComplete->transform());
  if (_SharePopUp) _SharePopUp->CallAllAnims();
  SetState(eGAME_STATE::Share);
}

void GamePlayManager::OnShareCancelClick() {
  if (_LevelComplete) SetToVisibleLayer(_LevelComplete->transform());
  if (_SharePopUp) {
    SetToInVisibleLayer(_SharePopUp->transform());
    _SharePopUp->ReverseAll();
  }
  SetState(eGAME_STATE::LevelComplete);
}

void GamePlayManager::OnShareButtonInPopUpClick() { OnShareCancelClick(); }

// ---------------------------------------------------------------------------------------------------
// Button dispatcher

void GamePlayManager::HandleCameraButton() {
  Click();
  if (IsInstructionAvlaiable) {
    if (GlobalVariables::mInsSubState == e_INSTRUCTION_STATE::CameraFreeHandMode) {
      GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraDriverMode;
      ChangeInstructionState(e_INSTRUCTION_STATE::CameraButton);
    } else {
      // The view step below then wraps round to the free-hand view.
      iCameraCurrentView = 3;
      GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
      ChangeInstructionState(e_INSTRUCTION_STATE::TimeForLevels);
    }
  }
  OnChangeCameraButtonClick();
}

void GamePlayManager::OnButtonClick(const std::string& name) {
  if (isTutorialCompletePopUpShow) return;
  const bool noTutorial = !IsInstructionAvlaiable;
  const e_INSTRUCTION_STATE step = GlobalVariables::mInsState;
  switch (GlobalVariables::mGameState) {
    case eGAME_STATE::StartStation:
    case eGAME_STATE::MiddleStation:
    case eGAME_STATE::LastStation:
      OnDoorButton(name);
      break;
    case eGAME_STATE::GamePlay:
      if (name == "CameraButton" && (noTutorial || step == e_INSTRUCTION_STATE::CameraButton)) {
        HandleCameraButton();
      } else if (name == "Horn" && (noTutorial || step == e_INSTRUCTION_STATE::Horn)) {
        OnHornClick();
      } else if (name == "InsOkButton") {
        Click();
        switch (step) {
          case e_INSTRUCTION_STATE::TimeForLevels: ChangeInstructionState(e_INSTRUCTION_STATE::SpeedLimit); break;
          case e_INSTRUCTION_STATE::SpeedLimit: ChangeInstructionState(e_INSTRUCTION_STATE::Speed); break;
          case e_INSTRUCTION_STATE::Speed: ChangeInstructionState(e_INSTRUCTION_STATE::XpPoints); break;
          case e_INSTRUCTION_STATE::XpPoints: ChangeInstructionState(e_INSTRUCTION_STATE::Accelration); break;
          case e_INSTRUCTION_STATE::Horn:
            // Only the start sequence ends here. A horn volume's message stays in GamePlay for 0.2 s
            // before time stops; an OK in that moment must not open the tutorial-complete panel, which
            // would then sit under the stopped time with no control left to close it.
            if (!isTutorialMode) break;
            if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
            isTutorialCompletePopUpShow = true;
            ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
            if (_TutorialComplete) _TutorialComplete->CallAllAnims();
            break;
          default: break;
        }
      } else if (name == "PauseButton" && noTutorial) {
        EnablePausePopUp();
        Click();
      } else if (name == "Light" && noTutorial) {
        isLightsOn = !isLightsOn;
        Click();
        if (TrainMovementScript* train = TrainMovementScript::Instance()) train->SetLights(isLightsOn);
      } else if (name == "ReverseBtn" && noTutorial) {
        Click();
        StopTrainImediatly();
        TakeReverseDirection();
      }
      break;
    case eGAME_STATE::LevelComplete:
      if (name == "NextLevel") {
        OnNextLevelClick();
        ShowInterstitialAdvert();
        Click();
      } else if (name == "Retry") {
        OnRetryClick();
        Click();
        ShowInterstitialAdvert();
      } else if (name == "Home") {
        OnHomeClick();
        Click();
        ShowInterstitialAdvert();
      } else if (name == "Share") {
        Debug::Log("share clicked ");
        Click();
        OnShareCancelClick();
      } else if (name == "Fshare") {
        Debug::Log("share clicked ");
        Click();
      } else if (name == "RewardVideo") {
        Click();
      } else if (name == "MoreGames") {
        Click();
        ShowMoreGamesPage();
      }
      break;
    case eGAME_STATE::LevelFailed:
      if (name == "Retry") {
        Click();
        ShowInterstitialAdvert();
        OnRetryClick();
      } else if (name == "Home") {
        OnHomeClick();
        Click();
      } else if (name == "ReverseBtn" && noTutorial) {
        // The level restarts whether or not a video was shown.
        ShowRewardedAdvert();
        OnRetryClick();
        Click();
      } else if (name == "MoreGames") {
        Click();
        ShowInterstitialAdvert();
      } else if (name == "CloseCrash" && noTutorial) {
        if (TrainCollisionHandler* handler = TrainCollisionHandler::mee) handler->lFailCall();
      }
      break;
    case eGAME_STATE::Pause:
      if (name == "Resume") {
        Click();
        ClosePausePopUp();
      } else if (name == "Retry") {
        ShowInterstitialAdvert();
        Click();
        OnRetryClick();
      } else if (name == "Sound") {
        Click();
        if (SoundController* s = Sound()) s->ChangeSoundState();
        CheckSoundImage();
      } else if (name == "Home") {
        Click();
        ShowInterstitialAdvert();
        OnHomeClick();
      } else if (name == "MoreGames") {
        Click();
        ShowMoreGamesPage();
      }
      break;
    case eGAME_STATE::Instruction:
      if (name == "InsOkButton" || name == "Halt") {
        Click();
        Time::SetTimeScale(1.0f);
        if (name == "Halt") Debug::Log("Halt");
        SetState(eGAME_STATE::GamePlay);
        ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
      }
      break;
    case eGAME_STATE::Share:
      if (name == "TrivoBackButton" || name == "Share" || name == "Cancel") {
        Click();
        OnShareCancelClick();
      }
      break;
    case eGAME_STATE::Rate:
      if (name == "Rate") {
        Click();
        OnRateClick();
      } else if (name == "Cancel") {
        Click();
        OnCancelRateClick();
      } else if (name == "Later") {
        Click();
        CloseRatePopUp();
      }
      break;
    default:
      // A press during the 0.8 s before a pause takes effect (state Station), at an endless stop or
      // under the exit pop-up is ignored.
      break;
  }
}

}  // namespace rx
