#include "train/TrainManager.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "state/GlobalVariables.h"
#include "train/TrainMovementScript.h"

#if RX_TRAIN_WITH_EFFECTS && __has_include("effects/PointerHandler.h")
#include "effects/PointerHandler.h"
#define RX_TRAIN_HAS_POINTER 1
#endif
#if RX_TRAIN_WITH_RACE && __has_include("race/TrainMultiPlayerManager.h")
#include "race/TrainMultiPlayerManager.h"
#define RX_TRAIN_HAS_RACE_MANAGER 1
#endif

namespace rx {

void TrainManager::Awake() {
  const int index = GlobalVariables::i_CurrentTrainSelected;
  Debug::Log("Train Index :" + std::to_string(index));
  if (index < 0 || index >= static_cast<int>(_DiffTrains.size()) || !_DiffTrains[static_cast<size_t>(index)]) {
    // The selection pages only store valid ids; a level without the template is a content error.
    Debug::LogError("TrainManager: no train template " + std::to_string(index));
    return;
  }
  const Vec3 position = _trainPos ? _trainPos->position() : Vec3(0.0f);
  const Quat rotation = _trainPos ? _trainPos->rotation() : QuatIdentity();
  _CurrentTrainObject = Instantiate(_DiffTrains[static_cast<size_t>(index)], position, rotation);

  if (_smoothFollow) _smoothFollow->SetEnabled(true);

#if RX_TRAIN_HAS_POINTER
  if (PointerHandler* pointer = FindObjectOfType<PointerHandler>()) {
    // The first use of the train's Instance: the new train is the only one, so it is found.
    TrainMovementScript* train = TrainMovementScript::Instance();
    if (train && train->_EngineRigidBody) pointer->_player = train->_EngineRigidBody->gameObject();
    if (GlobalVariables::isSinglePlayerMode) pointer->StartToProcess();
  }
#endif
#if RX_TRAIN_HAS_RACE_MANAGER
  if (TrainMultiPlayerManager* race = FindObjectOfType<TrainMultiPlayerManager>()) {
    race->newPlayerObject = _CurrentTrainObject.get();
  }
#endif
}

}  // namespace rx
