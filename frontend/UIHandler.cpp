/*
 * Chooses which menu page and which sky are shown, and holds the flag that admits one click at a
 * time. Start consumes the page request left in GlobalVariables by the previous scene, then
 * switches pages and picks an environment at random.
 */
#include "frontend/UIHandler.h"

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkyMaterial.h"
#include "state/GlobalVariables.h"

namespace rx {

UIHandler* UIHandler::Instance() { return instance_.Get(); }

int UIHandler::OpeningPage(int requested) {
  if (requested == kModeSelection && GlobalVariables::isMultiPlayerMode) return kRaceSelection;
  return requested;
}

void UIHandler::Start() {
  currentPage = 0;
  previousPage = 0;
  RequestToEnableObject(OpeningPage(GlobalVariables::iMenuEnableIndex));
  // Cleared only after the request has been used above; the other order would always open the main
  // menu.
  GlobalVariables::iMenuEnableIndex = kMainMenu;
  const int r = Random::Range(0, 99);
  RequestToEnvironmentEnable(r >= 50 ? 1 : 0);
}

void UIHandler::RequestToEnableObject(int _currentPageID) {
  previousPage = currentPage;
  currentPage = _currentPageID;
  // Every other page goes first, so that a page that is shown again wakes after the old one is off.
  for (const UIObject& page : _UIObject) {
    // Objects that already belong to the requested page are not switched off, so asking for the
    // current page again does not restart them.
    if (GameObject* go = page._object.get(); go && page.ID != _currentPageID) go->SetActive(false);
  }
  for (const UIObject& page : _UIObject) {
    if (GameObject* go = page._object.get(); go && page.ID == _currentPageID) go->SetActive(true);
  }
}

void UIHandler::RequestToEnvironmentEnable(int eIndex) {
  if (eIndex < 0 || static_cast<size_t>(eIndex) >= _environmentInfo.size()) {
    Debug::LogWarning(fmt::format("No environment {} in the menu scene", eIndex));
    return;
  }
  const SkyMaterialPtr& sky = _environmentInfo[static_cast<size_t>(eIndex)].skyBox;
  // An environment without a sky keeps the previous sky and fog together.
  if (!sky) return;
  RenderSettings& look = RenderSettings::Current();
  look.skybox = sky;
  look.fogColor = sky->horizonColor;
}

// A caller that gets true must call EndClick later, or all further clicks are refused.
bool UIHandler::BeginClick() {
  if (clickPending_) return false;
  clickPending_ = true;
  return true;
}

void UIHandler::EndClick() { clickPending_ = false; }

}  // namespace rx
