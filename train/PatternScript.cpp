/*
 * Records how a section's passengers stand when it is first set up, and later rewinds the whole
 * section so that it can be driven again. Awake fills the passenger positions and facings that
 * ResetToInitialState reads back, so it has to run first. Tracks, signals, crossings and vehicles
 * keep their own starting state; the reset only calls their handlers or switches their objects and
 * colliders on. Links that are unset are skipped, so a section may lack some of these parts.
 */
#include "train/PatternScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PathMover.h"
#include "platform/tween/Tween.h"
#include "train/AIWayPointMovement.h"
#include "train/CarAIEnableOnTrigger.h"
#include "train/CharAIEnableOnTrigger.h"
#include "train/CharacterAnimSelector.h"
#include "train/OnTriggerFunctionalities.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainSignalHandler.h"

namespace rx {
namespace {

void Activate(GameObject* go) {
  if (go) go->SetActive(true);
}

// A figure stands as it was built: no tween moving it, no walking pose.
void StandStill(GameObject* figure) {
  // The tween has to end here, or it would go on moving the figure after the caller has put it
  // back.
  Tween::Stop(figure);
  if (auto* pose = figure->GetComponent<CharacterAnimSelector>()) {
    pose->SetAllStateFalse();
    pose->_changeState = true;
  }
}

// A start volume whose box switched itself off when the train passed is armed again.
void Arm(Behaviour* starter) {
  if (BoxCollider* box = starter->GetComponent<BoxCollider>()) box->SetEnabled(true);
}

}  // namespace

void PatternScript::Awake() {
  // Emptied first so that the list stays parallel to _characterInfo, one facing per entry.
  initialRotations_.clear();
  for (CharacterInfo& passenger : _characterInfo) {
    GameObject* figure = passenger._Character;
    // Positions are local, so they stay valid when the section's root is moved. An empty slot
    // still gets a zero position and an identity rotation, which keeps later passengers at their
    // own index.
    passenger._InitialPosition = figure ? figure->transform()->localPosition() : Vec3(0.0f);
    initialRotations_.push_back(figure ? figure->transform()->localRotation() : QuatIdentity());
  }
}

void PatternScript::ResetToInitialState() {
  for (const TrackInfo& info : _scrTrackChange) {
    if (TrackChangeHandler* junction = info.trackChanger) {
      junction->OnResetChangeTrack();
      // Taking the switch hid its direction marker (its first child); the straight way shows it again.
      if (junction->transform()->childCount() > 0) junction->transform()->GetChild(0)->gameObject()->SetActive(true);
    }
    // The start volume is switched on even when the entry has no trackChanger.
    Activate(info.startCollider);
  }
  for (const CrowdCrossingInfo& crossing : _CrowdCrossingInfo) Activate(crossing.hornCollider);
  for (const RoadCrossingInfo& crossing : _RoadCrossingInfo) {
    Activate(crossing.hornCollider);
    if (OnTriggerFunctionalities* gates = crossing.onTrigger) gates->OnHornReset();
  }
  for (const Ref<AIWayPointMovement>& train : _AIWayPointMovement) {
    if (AIWayPointMovement* mover = train) mover->OnRequestToSetInitialPosition();
  }
  for (const Ref<TrainSignalHandler>& signal : _AISignalHandler) {
    if (TrainSignalHandler* handler = signal) handler->_AITrainSignalReset();
  }
  if (Collider* trigger = _stationInfo._StationTrigger) trigger->SetEnabled(true);
  Activate(_stationInfo._StationStopPoint);
  Activate(_stationInfo._StationRoadBlocker);
  for (size_t i = 0; i < _characterInfo.size(); ++i) {
    GameObject* figure = _characterInfo[i]._Character;
    if (!figure) continue;
    StandStill(figure);
    figure->transform()->SetLocalPosition(_characterInfo[i]._InitialPosition);
    // The bounds check covers passengers added to _characterInfo after Awake: with 4 facings
    // recorded and 5 entries, the fifth keeps its current rotation.
    if (i < initialRotations_.size()) figure->transform()->SetLocalRotation(initialRotations_[i]);
    figure->SetActive(true);
  }
  for (const Ref<CarAIEnableOnTrigger>& start : carStarts) {
    CarAIEnableOnTrigger* starter = start;
    if (!starter) continue;
    for (const Ref<PathMover>& car : starter->_CarsAIScript) {
      if (PathMover* mover = car) mover->ResetToStart();
    }
    // Armed only after its cars are back at their start.
    Arm(starter);
  }
  for (const Ref<CharAIEnableOnTrigger>& start : walkerStarts) {
    CharAIEnableOnTrigger* starter = start;
    if (!starter) continue;
    for (const Ref<GameObject>& walker : starter->_CharsAIScript) {
      GameObject* figure = walker;
      if (!figure) continue;
      StandStill(figure);
      // A walker without a PathMover only has its tween and pose reset and stays where it is.
      if (auto* mover = figure->GetComponent<PathMover>()) mover->ResetToStart();
    }
    Arm(starter);
  }
}

}  // namespace rx
