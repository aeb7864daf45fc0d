#pragma once
// The volume on the computer train's track that clears a signal: once a collider tagged "Obstacle"
// (a computer train) enters it, the signal turns green and the volume switches its box off.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class Collider;
class TrainSignalHandler;

class AITrainSignalHandler : public Behaviour {
 public:
  // The signal this volume turns green.
  Ref<TrainSignalHandler> _trainSignalHandler;

  void OnTriggerEnter(Collider& other) override;

  static constexpr const char* kComputerTrainTag = "Obstacle";
};

}  // namespace rx
