#pragma once
// A headless engine with an empty in-memory store and the game's static state put back to its
// process-start values (GameFixture), so that no test sees what an earlier one left behind; the
// screen's sleep setting and the scene registry start empty too.
#include "platform/core/Screen.h"
#include "tests/support/GameFixture.h"

namespace rx::test {

class StateFixture : public GameFixture {
 protected:
  StateFixture() {
    Screen::SetSleepTimeout(0);
    SceneRegistry::Clear();
  }
  ~StateFixture() override { SceneRegistry::Clear(); }
};

}  // namespace rx::test
