#pragma once
// A race train as the train's own components see it. The race's trigger handler, on the root object
// of each race train (the player's and the computer's), derives from this. The single-player trigger
// handler, train movement and the wheels look for it by this type, so they can tell a race train, and
// the computer's one, without knowing the race. A train without one is a single-player train and
// behaves exactly as in a numbered level.
//
// A race train's trigger volumes and contacts are the race's business: its colliders' single-player
// handlers hand every event to the race handler above them and do nothing with it themselves, so each
// volume acts once, and on that train only (the computer's train never moves the player's camera, limit
// read-out, horn zone or junction offer).
#include "platform/core/Component.h"

namespace rx {

class Collider;
class TrainCollisionHandler;
struct Collision;

class RaceTrainHandler : public Behaviour {
 public:
  // True on the computer's race train: train movement then reads the level controller's computer
  // throttle and brake (f_DiffInSpeed_AI, mb_IsAIBreak) instead of the player's.
  virtual bool computerDriven() const = 0;

  // The engine's handler met a trigger volume (entry or exit). `from` is that handler.
  virtual void OnTrainTriggerEnter(TrainCollisionHandler& from, Collider& other) = 0;
  virtual void OnTrainTriggerExit(TrainCollisionHandler& from, Collider& other) = 0;
  // Any of the train's handlers met a solid collider.
  virtual void OnTrainCollision(TrainCollisionHandler& from, const Collision& collision) = 0;
  // The computer's stop at a signal alert is over (TrainCollisionHandler::ApplySpeetoAI): its throttle
  // goes back to its intelligence level.
  virtual void OnComputerSignalStopOver() = 0;
};

}  // namespace rx
