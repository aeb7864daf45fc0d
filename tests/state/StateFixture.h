#pragma once
// A headless engine with an empty in-memory store and the game's static state put back to its
// process-start values, so that no test sees what an earlier one left behind.
#include "platform/core/Screen.h"
#include "state/EngineSoundFlags.h"
#include "state/GameStates.h"
#include "state/GlobalVariables.h"
#include "state/StaticVariables.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {

class StateFixture : public EngineFixture {
 protected:
  StateFixture() {
    GlobalVariables::ResetToDefaults();
    GameStates::ResetToDefaults();
    EngineSoundFlags::goingSpeed = EngineSoundFlags::goingSlow = EngineSoundFlags::crowdSnd = false;
    StaticVariables::soundOff = StaticVariables::tilting = StaticVariables::forMobile = false;
    Screen::SetSleepTimeout(0);
    SceneRegistry::Clear();
  }
  ~StateFixture() override { SceneRegistry::Clear(); }

  // The game started again on the same saved progress: every object goes, the store stays.
  void RestartProcess() {
    engine.reset();
    GlobalVariables::ResetToDefaults();
    GameStates::ResetToDefaults();
    engine = std::make_unique<Engine>();
  }
};

}  // namespace rx::test
