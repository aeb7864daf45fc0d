#pragma once
// A headless engine for the game's own components: EngineFixture's fixed frames, seed, log capture and
// empty store, with every static of the game put back to its process-start value before the test and
// again after it (once the test's objects are gone), so no test sees what another left behind.
#include "level/GameStatics.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {

class GameFixture : public EngineFixture {
 protected:
  GameFixture() { ResetGameStatics(); }
  ~GameFixture() override {
    engine.reset();
    ResetGameStatics();
  }

  // The game started again in a new process on the same saved progress: every object goes, the store
  // stays.
  void RestartProcess() {
    engine.reset();
    ResetGameStatics();
    engine = std::make_unique<Engine>();
  }
};

}  // namespace rx::test
