#pragma once
// A headless engine for component tests: fixed 1/60 s frames, a fixed random seed, a clean log capture
// and an empty in-memory saved-progress store.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"

namespace rx::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() {
    Debug::SetConsoleEnabled(false);
    Debug::ClearCapture();
    Random::InitState(1234);
    store = Store::InMemory();
    PlayerPrefs::SetStore(store.get());
    engine = std::make_unique<Engine>();
  }
  ~EngineFixture() override {
    engine.reset();
    PlayerPrefs::SetStore(nullptr);
  }

  // Runs whole 1/60 s frames covering `seconds` (at least one frame).
  void Step(float seconds) {
    int frames = std::max(1, static_cast<int>(seconds / kFrame + 0.5f));
    StepFrames(frames);
  }
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) engine->Tick(kFrame);
  }
  GameObject* Make(const std::string& name, Transform* parent = nullptr) { return engine->CreateObject(name, parent); }

  std::unique_ptr<Store> store;
  std::unique_ptr<Engine> engine;
};

}  // namespace rx::test
