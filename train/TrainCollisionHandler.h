#pragma once
// Sits on each collider of the train. The one marked IsEngine reacts to the trigger volumes laid along
// the track: on entry it dispatches on the volume's kind (TriggerPropertiesForTrain) to the level
// controller, the player's train, the crossing gates, the signals, the cameras and the ambient traffic;
// on exit it closes station and horn zones. Every handler, engine or not, turns a solid contact with
// an object tagged _sObstacleTag into a crash while the level is being driven.
//
// On a race train (a RaceTrainHandler on the train's root) every event goes to the race handler
// instead, which decides it for its own train and uses EnterVolume / ExitVolume for the kinds that act
// as in a numbered level.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rx {

class Collider;
class TriggerPropertiesForTrain;
struct Collision;

class TrainCollisionHandler : public Behaviour {
 public:
  // The handler that started last; the level controller fails the level and re-arms the station
  // volume through it.
  static inline Ref<TrainCollisionHandler> mee;

  // Only the engine's handler reacts to trigger volumes (so a train with several colliders reports
  // each volume once).
  bool IsEngine = false;
  // Set while the engine is inside a station-stop volume; station-stop detection reads and clears it.
  bool mb_IsStationTriggered = false;
  // Data of the last volume entered or left.
  Ref<TriggerPropertiesForTrain> _TriggerScript;
  // The station-stop volume the engine is in.
  Ref<Collider> _cCollider;
  // The station-stop volume the engine left last (switched off behind it).
  static inline Ref<Collider> finalStopCol;
  // The tag that makes a solid contact a crash.
  std::string _sObstacleTag = "Obstacle";
  // The obstacle collider switched off by the last crash, and the same collider when the obstacle was
  // a computer train on the neighbouring track. The crash recovery uses and clears them.
  static inline Ref<Collider> disabledCollider;
  static inline Ref<Collider> AiMovingTrainCollider;
  // The crash particle effect.
  Template _Particle;
  // Used by the race's signal rule.
  int chancesToFail = 0;

  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() {
    mee = nullptr;
    finalStopCol = nullptr;
    disabledCollider = nullptr;
    AiMovingTrainCollider = nullptr;
  }

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

  // The single-player rules for a volume the engine entered or left (what OnTriggerEnter and
  // OnTriggerExit do on a single-player train's engine).
  void EnterVolume(Collider& other);
  void ExitVolume(Collider& other);

  // The final failure: state LevelFailed, then the level controller's failure handling.
  void lFailCall();
  // Switches the station-stop volume the engine is in off, and on again (with the one left last).
  void DisableCollider();
  void EnableCollider();
  // The crash effect at `position`, parented to this handler's object.
  void CreateParticleOnCollision(const Vec3& position);

  // Race hooks: the computer train's reaction to a signal volume. Outside the race, and on the player's
  // race train, AiCheck returns at once.
  void AiCheck(TriggerPropertiesForTrain* trigger);
  void ApplySpeetoAI();

 private:
  void OnInstructionVolume(Collider& other);
  void Dispatch(Collider& other, TriggerPropertiesForTrain& trigger);
};

}  // namespace rx
