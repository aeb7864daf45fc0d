/*
 * Leaves the splash once, by the timer set in Start or by a skip seen in Update; both go through
 * LoadNext.
 */
#include "frontend/XMLMenu.h"

#include "frontend/StartUpSkip.h"
#include "platform/core/SceneManager.h"

namespace rx {

void XMLMenu::Start() {
  sceneIndex_ = SceneManager::GetActiveSceneIndex();
  Invoke(&XMLMenu::LoadNext, kSplashSeconds);
}

void XMLMenu::Update() {
  if (!loading_ && StartUpSkip::Requested()) LoadNext();
}

void XMLMenu::LoadNext() {
  if (loading_ || SceneManager::GetActiveSceneIndex() != sceneIndex_) return;
  // Set before loading, so the other trigger finds it done.
  loading_ = true;
  SceneManager::LoadScene(kNextBuildIndex);
}

}  // namespace rx
