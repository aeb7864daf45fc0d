/*
 * Start runs the whole boarding sequence, handing each step to the train or the level controller
 * and skipping the steps of whichever is absent.
 */
#include "train/CatchTrainHandler.h"

#include "level/GamePlayManager.h"
#include "train/TrainMovementScript.h"

namespace rx {

CatchTrainHandler* CatchTrainHandler::Instance() { return instance_.Get(); }

void CatchTrainHandler::Start() {
  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->OpenDoor();
  if (GamePlayManager* level = GamePlayManager::Instance()) {
    level->OnStationCatchTrain();
    level->doorclose();
  }
}

}  // namespace rx
