/*
 * Turns the stored scene name into at most one scene change. Start schedules BeginLoad, which
 * reveals the back button, falls back to the menu or fills op_; Update stays idle until op_ is
 * set.
 */
#include "frontend/LoadingPage.h"

#include <algorithm>

#include "frontend/MenuModes.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "state/GlobalVariables.h"

namespace rx {

LoadingPage* LoadingPage::Instance() { return instance_.Get(); }

void LoadingPage::Start() {
  if (Image* bar = _ProgressBarSlider.get()) bar->fillAmount = 0.0f;
  if (GameObject* back = backButton.get()) back->SetActive(false);
  Invoke(&LoadingPage::BeginLoad, kStartDelay);
}

void LoadingPage::BeginLoad() {
  if (op_ || leaving_) return;
  const std::string& name = GlobalVariables::sSceneToBeLoaded;
  if (name.empty()) {
    if (GameObject* back = backButton.get()) back->SetActive(true);
    return;
  }
  if (SceneRegistry::IndexOf(name) < 0) {
    Debug::LogWarning("LoadingPage: no scene named '" + name + "'; opening " + MenuModes::kMenuScene);
    BackToMenu();
    return;
  }
  op_ = SceneManager::LoadSceneAsync(name);
}

void LoadingPage::Update() {
  if (!op_) return;
  // A progress of 0.95 plus the lead would give 1.05, hence the cap at 1.0.
  if (Image* bar = _ProgressBarSlider.get()) bar->fillAmount = std::min(1.0f, op_->progress + kProgressLead);
}

void LoadingPage::BackToMenu() {
  // A press during a running load, or after the menu was already requested, is dropped so that two
  // scene changes cannot compete.
  if (op_ || leaving_) return;
  leaving_ = true;
  SceneManager::LoadScene(MenuModes::kMenuScene);
}

}  // namespace rx
