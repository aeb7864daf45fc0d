#pragma once
// The set-up the level benchmarks share: a game with an in-memory store, its content and scenes
// registered, and an engine that loads a level as the level page starts it.
#include <memory>

#include "app/SceneCatalog.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"

namespace rx::app {

// A level run as the level page starts it (level 1 unless told), for a player who has seen the tutorial.
struct LevelRun {
  std::unique_ptr<Store> store = Store::InMemory();
  std::unique_ptr<Engine> engine;

  LevelRun() {
    Debug::SetConsoleEnabled(false);
    PlayerPrefs::SetStore(store.get());
    PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
    RegisterGameContent();
    RegisterScenes();
    engine = std::make_unique<Engine>();
  }
  ~LevelRun() {
    engine.reset();
    PlayerPrefs::SetStore(nullptr);
  }
  bool Load(int level = 1) {
    GlobalVariables::isSinglePlayerMode = true;
    GlobalVariables::iCurrentLevel = level;
    GlobalVariables::i_CurrentTrainSelected = 0;
    PlayerPrefs::SetInt(ProgressKeys::kCurrentLevelPlayerpref, level);
    Time::SetTimeScale(1.0f);
    return engine->LoadSceneNow(LevelScene(level)) && LastLevelBuild().errors.empty();
  }
};

}  // namespace rx::app
