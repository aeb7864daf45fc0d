#include "frontend/TitlePageHandler.h"

#include "frontend/StartUpSkip.h"
#include "platform/core/SceneManager.h"

namespace rx {

void TitlePageHandler::Start() {
  sceneIndex_ = SceneManager::GetActiveSceneIndex();
  Invoke(&TitlePageHandler::LoadMenu, loadTime);
}

void TitlePageHandler::Update() {
  if (!loading_ && StartUpSkip::Requested()) LoadMenu();
}

void TitlePageHandler::LoadMenu() {
  if (loading_ || SceneManager::GetActiveSceneIndex() != sceneIndex_) return;
  loading_ = true;
  SceneManager::LoadScene(sceneName);
}

}  // namespace rx
