#include "train/TrainManager.h"

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "state/GlobalVariables.h"
#include "train/PlayerTrainListener.h"
#include "train/TrainMovementScript.h"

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

  // The route pointer and the race manager, when the scene has them, take the new train from here.
  const std::vector<PlayerTrainListener*> listeners = FindObjectsOfType<PlayerTrainListener>();
  if (listeners.empty() || !_CurrentTrainObject) return;
  // The first use of the train's Instance: the new train is the only one, so it is found.
  TrainMovementScript* train = TrainMovementScript::Instance();
  GameObject* engine = train && train->_EngineRigidBody ? train->_EngineRigidBody->gameObject() : nullptr;
  for (PlayerTrainListener* listener : listeners) listener->OnPlayerTrainSpawned(*_CurrentTrainObject, engine);
}

}  // namespace rx
