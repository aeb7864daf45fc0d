#pragma once
// The race's trigger handler, on the root of each race train (the player's and the computer's, told
// apart by isAI). The train's single-player handlers hand it every volume and contact of that train
// (RaceTrainHandler), and it decides each for its own train only:
//   - the player's race train meets the track as in a numbered level (limits, horn zones, junction
//     offers, cameras), except for the race's kinds below;
//   - the computer's train reads only what concerns itself: its limit (kept, not shown), its own
//     junctions (the switch rule below), its signal alerts (a 10 s stop, AiCheck), race signals (it
//     waits while one is red) and traffic starts; the player's camera, HUD, horn zone and offer are
//     never touched by it;
//   - the race is decided here once, for either train: the finish collider tagged "RaceWin", an
//     "Obstacle", a red race signal run, and a station reached first (the player's train wins, the
//     computer's loses the race for the player). Once the level has left GamePlay nothing more counts.
// Nothing acts before the race manager has created the computer's train (isAIEnabled).
//
// Race signals: the first train to enter a TrainSignalAlertMP volume turns its signal red for
// multiplayerSignalTime seconds; the train that reaches the TrainSignalAlertExitMP volume meanwhile
// loses the race for its side. The alert volume stays on while the signal is red, so that the computer
// arriving second sees the red too and waits for the green like the player must; it goes off at the
// green, so each race signal is red once.
//
// The computer at a junction it must take (its own line's DirectionChangeEnable volume): a whole number
// from 0 to 99 is drawn; at intelligence level 2 or below a draw under 25 makes it miss the switch (it
// runs on into the dead end); otherwise it throws its own line's switch. The player's offer is its own.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "train/RaceTrainHandler.h"

namespace rx {

class Collider;
class TrainMovementScript;
class TrainSignalHandler;
class TriggerPropertiesForTrain;

class TrainCollisionMultiPlayerHandler : public RaceTrainHandler {
 public:
  // Only a handler with this flag reacts to trigger volumes (template data).
  bool IsEngine = true;
  // Set while the engine is inside a station-stop volume.
  bool mb_IsStationTriggered = false;
  // Data of the last volume entered or left.
  Ref<TriggerPropertiesForTrain> _TriggerScript;
  // The station-stop volume the engine is in.
  Ref<Collider> _cCollider;
  // This train's movement component (template data).
  Ref<TrainMovementScript> _trainMovementScript;
  // True on the computer's train (set by the race manager when it creates the train).
  bool isAI = false;
  // The crash effect.
  Template _Particle;
  int chancesToFail = 0;

  // At a red race signal the computer stands this far (units) short of it; it counts on this
  // deceleration (units/s²) and this reaction time (s), as a careful driver would.
  static constexpr float kSignalStopMargin = 12.0f;
  static constexpr float kSignalBrakeDeceleration = 1.6f;
  static constexpr float kSignalReactionSeconds = 1.0f;
  // A draw below this misses a junction at intelligence level kMissingLevel or below (of 0 … 99).
  static constexpr int kMissChance = 25;
  static constexpr int kMissingLevel = 2;

  // The first race handler in scene order (the player's train is spawned first).
  static TrainCollisionMultiPlayerHandler* Instance();
  static void ResetStatics() { _instance = {}; }

  void Awake() override;

  bool computerDriven() const override { return isAI; }
  void OnTrainTriggerEnter(TrainCollisionHandler& from, Collider& other) override;
  void OnTrainTriggerExit(TrainCollisionHandler& from, Collider& other) override;
  void OnTrainCollision(TrainCollisionHandler& from, const Collision& collision) override;
  void OnComputerSignalStopOver() override;

  // Switches the station-stop volume the engine is in off.
  void DisableCollider();

  // The race's result, once: the player's side wins or loses. Nothing happens unless the level is
  // being driven (the first outcome holds).
  static void DecideRace(bool playerWins);

 private:
  void EnterVolume(TrainCollisionHandler& from, Collider& other, TriggerPropertiesForTrain& trigger);
  // A race signal's alert volume: the first train turns it red; the computer waits while it is red.
  void EnterRaceSignal(Collider& other);
  // The computer at its own junction's offer volume.
  void TakeOwnJunction(Collider& other);
  void SetOwnSpeedLimit(int limit);
  void CreateParticleOnCollision(const Vec3& position);

  // Red for `seconds`, then green and the alert volume off.
  Routine RaceSignalRed(Ref<TrainSignalHandler> signal, Ref<Collider> alert, float seconds);
  // The computer's stop at a red race signal: braking in time to stand short of it, then its throttle
  // again at the green.
  Routine WaitForGreen(Ref<TrainSignalHandler> signal);
  // From this train's nose to the signal's exit volume, along the train's heading (units).
  float DistanceToSignal(const TrainSignalHandler& signal) const;

  // True while the computer waits at a red race signal.
  bool waitingForGreen_ = false;

  static inline InstanceCache<TrainCollisionMultiPlayerHandler> _instance;
};

}  // namespace rx
