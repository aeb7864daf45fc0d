// The level controller's station stops and passengers: the stop of a numbered level, a race or the
// endless mode, driving on or completing the level, boarding and leaving passengers, and the door
// buttons with their timed sequence.
#include "level/GamePlayManager.h"

#include <string>
#include <utility>

#include "level/ButtonDispatch.h"
#include "level/GamePlayManagerHelpers.h"
#include "level/GameTimerHandler.h"
#include "level/LevelData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PathMover.h"
#include "platform/tween/Tween.h"
#include "state/GameManager.h"
#include "state/GlobalVariables.h"
#include "state/LevelManager.h"
#include "state/SoundController.h"
#include "train/CatchTrainHandler.h"
#include "train/CharacterAnimSelector.h"
#include "train/PatternManager.h"
#include "train/PatternScript.h"
#include "train/TrainMovementScript.h"

namespace rx {

using gameplay::AddStoredCoins;
using gameplay::Click;
using gameplay::kGreen;
using gameplay::kWhite;
using gameplay::SetState;
using gameplay::Sound;

namespace {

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

// At the start station each door button plays its own click, when it carries one. The button is
// hidden right after the press, which would cut its own source off at once, so its clip plays on the
// sound controller's button channel when there is one.
void PlayOwnClick(size_t button) {
  CatchTrainHandler* doors = CatchTrainHandler::Instance();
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
}

void OpenTrainDoors() {
  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->OpenDoor();
}

void CloseTrainDoors() {
  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->CloseDoor();
}

// The door buttons of the three station states.
// Each acts once per stop: a second tap would start the timed routine again.
constexpr ButtonRow kDoorRows[] = {
    {eGAME_STATE::StartStation, "DoorOpen", nullptr,
     [](GamePlayManager& level) {
       PlayOwnClick(0);
       OpenTrainDoors();
       level.OnStationCatchTrain();
       level.SetToVisibleLayer(level._HUDUI);
       level.StartCoroutine(level.ieRequestToDoorButton(kStopSeconds, false, eGAME_STATE::StartStation));
     },
     kOnePress},
    {eGAME_STATE::StartStation, "DoorClose", nullptr,
     [](GamePlayManager& level) {
       PlayOwnClick(1);
       CloseTrainDoors();
       level.StartCoroutine(level.ieRequestToDoorButton(kDoorCloseSeconds, true, eGAME_STATE::StartStation));
     },
     kOnePress},
    {eGAME_STATE::MiddleStation, "DoorOpen", nullptr,
     [](GamePlayManager& level) {
       Debug::Log("mid station");
       Click();
       OpenTrainDoors();
       level.OnStationReached();
       level.StartCoroutine(level.ieRequestToDoorButton(kStopSeconds, false, eGAME_STATE::MiddleStation));
     },
     kOnePress},
    {eGAME_STATE::MiddleStation, "DoorClose", nullptr,
     [](GamePlayManager& level) {
       Click();
       CloseTrainDoors();
       level.StartCoroutine(level.ieRequestToDoorButton(kDoorCloseSeconds, true, eGAME_STATE::MiddleStation));
     },
     kOnePress},
    {eGAME_STATE::LastStation, "DoorOpen", nullptr,
     [](GamePlayManager& level) {
       Debug::Log("last station");
       Click();
       OpenTrainDoors();
       level.OnStationLeaveTrain();
       level.StartCoroutine(level.ieRequestToDoorButton(kStopSeconds, true, eGAME_STATE::LastStation));
     },
     kOnePress},
};

}  // namespace

PatternScript* GamePlayManager::CurrentSection() const {
  PatternManager* patterns = PatternManager::Instance();
  return patterns ? patterns->PatternAt(patterns->currentPatternId) : nullptr;
}

int GamePlayManager::LevelStopsLeft() const {
  if (!_scrLevelData || _scrLevelData->_levelInfo.empty()) return 0;
  return _scrLevelData->_levelInfo[0]._LevelStop;
}

void GamePlayManager::OnStationStopLevelBase() {
  TakeOverFromPendingStops();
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
  TakeOverFromPendingStops();
  cameraOldTag = iCameraCurrentView;
  SetWarningText("Station Reached", kGreen, 0);
  SetCameraBasedOnTag(4);
  SetState(eGAME_STATE::Station);
  // Nothing on the driving screen works while the train stands (the dispatcher ignores the Station
  // state): it goes until the train drives on (CheckForLevelComplete shows it again).
  SetToInVisibleLayer(_GamePlayUI);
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
      progress->totalCoins = GameManager::SaturatedCoins(progress->totalCoins, kEndlessArrivalCoins);
    }
    timer->isTimmerUpdate = false;
  }
  // Every station gives the time for the next leg afresh, so a run lasts as long as it is driven well.
  if (timer && endlessLegSeconds_ > 0) timer->UpdateTime(endlessLegSeconds_);
  RecordEndlessDistance();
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
    // The endless mode's station is the one of the section under the train.
    if (PatternScript* section = CurrentSection()) {
      const StationInfo& station = section->_stationInfo;
      if (Collider* trigger = station._StationTrigger) trigger->SetEnabled(false);
      if (GameObject* stopPoint = station._StationStopPoint) stopPoint->SetActive(false);
      if (GameObject* blocker = station._StationRoadBlocker) blocker->SetActive(false);
    }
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
    // The endless mode's waiting passengers are those of the section under the train.
    if (PatternScript* section = CurrentSection()) {
      for (const CharacterInfo& c : section->_characterInfo) {
        if (GameObject* figure = c._Character) passengers.push_back(figure);
      }
    }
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
  const unsigned stop = situation();
  co_await WaitForSeconds{wait};
  // Only for the stop it was started in: once play has started or the stop has ended (the other door
  // button, the start-station door component), a late routine must neither show the close button
  // again nor start play or end a stop a second time.
  if (situation() != stop) co_return;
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

std::span<const ButtonRow> GamePlayManager::DoorButtonRows() { return kDoorRows; }

}  // namespace rx
