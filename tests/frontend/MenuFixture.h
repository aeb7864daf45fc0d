#pragma once
// The menu scenes on a headless engine with a fresh store: the game's content (keys, icons, clips)
// and the front-end scenes registered in build order, a stand-in for "Level1", the game manager
// created as the program creates it, and helpers to press buttons as a finger or a key would.
#include <string>

#include "frontend/UIHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"
#include "platform/ui/EventSystem.h"
#include "scenes/FrontEndScenes.h"
#include "scenes/GameContent.h"
#include "scenes/StartupScenes.h"
#include "state/GameStates.h"
#include "state/GlobalVariables.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {

class MenuFixture : public EngineFixture {
 public:
  MenuFixture() {
    RegisterGameContent();
    GlobalVariables::ResetToDefaults();
    GameStates::ResetToDefaults();
    Application::SetRecordOnly(true);
    Application::ClearOpenedURLs();
    Application::ClearQuit();
    Input::Reset();
    SceneRegistry::Clear();
    RegisterFrontEndScenes();
    SceneRegistry::Register("Level1", [](Scene& s) { s.Create("LevelStandIn"); });
    CreatePersistentManagers();
  }
  ~MenuFixture() override {
    Input::Reset();
    Application::ClearQuit();
  }

  // Loads `scene` now and runs one frame (the scene's Start).
  void Open(const std::string& scene) {
    ASSERT_TRUE(engine->LoadSceneNow(scene)) << scene;
    StepFrames(1);
  }
  // The menu on page `page`, as another scene asks for it.
  void OpenMenu(int page = UIHandler::kMainMenu) {
    GlobalVariables::iMenuEnableIndex = page;
    Open("GameUI");
  }
  std::string scene() const { return engine->activeSceneName(); }
  int page() const {
    UIHandler* pages = UIHandler::Instance();
    return pages ? pages->currentPage : -1;
  }
  // A finger's tap on the shown control `name`, then time for the menu's navigation delay and a
  // pop-up's hide.
  void Tap(const std::string& name, float settle = 0.7f) {
    ASSERT_TRUE(EventSystem::Current().Tap(name)) << name << " is not shown";
    Step(settle);
  }
  bool Shown(const std::string& name) const { return EventSystem::Current().FindShown(name) != nullptr; }
  // A key pressed and released over two frames, as a player's quick press.
  void PressKey(Key key) {
    Input::NewFrame();
    Input::FeedKey(key, true);
    engine->Tick(kFrame);
    Input::NewFrame();
    Input::FeedKey(key, false);
    engine->Tick(kFrame);
  }
  void PressPad(PadButton b) {
    Input::NewFrame();
    Input::FeedPadButton(b, true);
    engine->Tick(kFrame);
    Input::NewFrame();
    Input::FeedPadButton(b, false);
    engine->Tick(kFrame);
  }
  // Frames with no input (edges of earlier presses cleared).
  void Settle(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      Input::NewFrame();
      engine->Tick(kFrame);
    }
  }
};

}  // namespace rx::test
