#pragma once
// What the scene benchmarks share: building a scene headless again and again, and the game program in
// a window for measured frames.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Program.h"
#include "app/SceneCatalog.h"
#include "bench/BenchSupport.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "scenes/GameContent.h"
#include "scenes/StartupScenes.h"

namespace rx::bench {

// Windows open on SDL's offscreen driver where there is no display; the log stays off the terminal.
inline void UseOffscreenWithoutDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Debug::SetConsoleEnabled(false);
}

// Builds scene `scene` headless once per iteration, in an engine of its own with in-memory progress,
// `frames` frames run after each build (its start); counters mean_ms and p99_ms. The content files,
// icon sheets and fonts are read once per process, by a first build before the timed ones.
inline void BuildSceneRepeatedly(benchmark::State& state, const char* scene, int frames) {
  Debug::SetConsoleEnabled(false);
  auto store = Store::InMemory();
  PlayerPrefs::SetStore(store.get());
  RegisterGameContent();
  app::RegisterScenes();
  std::vector<double> ms;
  {
    Engine engine;
    CreatePersistentManagers();
    engine.LoadSceneNow(scene);
    for (auto _ : state) {
      const Clock::time_point begin = Clock::now();
      if (!engine.LoadSceneNow(scene)) {
        state.SkipWithError((std::string(scene) + " could not be built").c_str());
        break;
      }
      for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
  }
  PlayerPrefs::SetStore(nullptr);
  state.counters["mean_ms"] = ms.empty() ? 0.0 : std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  state.counters["p99_ms"] = Percentile(ms, 0.99);
}

// The game program in a 1280 × 720 window on `scene` (or level `level`): muted, seed 1, no waiting
// for the display's refresh, progress in a save folder of its own that goes with it.
class BenchWindow {
 public:
  BenchWindow(const std::string& tag, const std::string& scene, int level = 0) {
    UseOffscreenWithoutDisplay();
    saves_ = std::filesystem::temp_directory_path() / ("rx_" + tag + "_bench_" + std::to_string(getpid()));
    app::AppOptions options;
    options.mute = true;
    options.seed = 1;
    options.frames = 1;
    options.scene = scene;
    options.level = level;
    options.saveDir = saves_.string();
    program_ = std::make_unique<app::Program>(options);
    started_ = program_->Start() < 0;
    if (started_) stepper_ = std::make_unique<app::ProgramStepper>(*program_);
  }
  ~BenchWindow() {
    stepper_.reset();
    program_.reset();
    std::filesystem::remove_all(saves_);
  }
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;

  // False when no window could be opened.
  bool started() const { return started_; }
  app::Program& program() { return *program_; }
  app::ProgramStepper& frames() { return *stepper_; }
  // One frame, `feed` working the controls before it; its wall time in milliseconds.
  double TimedFrame(const std::function<void()>& feed = [] {}) {
    const Clock::time_point begin = Clock::now();
    stepper_->Step(kFrame, feed);
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
  }

 private:
  std::filesystem::path saves_;
  std::unique_ptr<app::Program> program_;
  std::unique_ptr<app::ProgramStepper> stepper_;
  bool started_ = false;
};

// Counters median_ms, p99_ms and worst_ms of frame times in milliseconds.
inline void FrameTimeCounters(benchmark::State& state, const std::vector<double>& ms) {
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["worst_ms"] = ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
}

}  // namespace rx::bench
