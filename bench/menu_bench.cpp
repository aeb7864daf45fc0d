// The menu scene "GameUI" measured the way the game runs it.
//   BM_LoadMenuScene          building the menu scene with its backdrop and pages, headless
//                             (budget 50 ms; counters mean_ms and p99_ms)
//   BM_LoadLevelMapScene      building the level map "LevelSelectionPage" with its thirty buttons, theme
//                             pictures and panels, headless (budget 50 ms; counters mean_ms and p99_ms)
//   BM_MenuPageSwitchHeadless the switch and the frame after it, headless (the game's own share)
//   BM_MenuPageSwitchFrames   in a window at 1280 × 720 (offscreen when there is no display): every
//                             frame from a page switch until its slides are over, one switch per
//                             iteration; counters median_ms, p99_ms and worst_ms of those frames, and
//                             idle_median_ms, the menu's frames with nothing switching
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Program.h"
#include "app/SceneCatalog.h"
#include "bench/BenchSupport.h"
#include "frontend/UIHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "scenes/GameContent.h"
#include "scenes/StartupScenes.h"

namespace rx::app {
namespace {

using namespace bench;


void BM_LoadMenuScene(benchmark::State& state) {
  Debug::SetConsoleEnabled(false);
  auto store = Store::InMemory();
  PlayerPrefs::SetStore(store.get());
  RegisterGameContent();
  RegisterScenes();
  std::vector<double> ms;
  {
    Engine engine;
    CreatePersistentManagers();
    // The content files and the icon sheets are read and drawn once per process, before any menu.
    engine.LoadSceneNow("GameUI");
    for (auto _ : state) {
      const Clock::time_point begin = Clock::now();
      if (!engine.LoadSceneNow("GameUI")) {
        state.SkipWithError("GameUI could not be built");
        break;
      }
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
  }
  PlayerPrefs::SetStore(nullptr);
  state.counters["mean_ms"] = ms.empty() ? 0.0 : std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  state.counters["p99_ms"] = Percentile(ms, 0.99);
}
BENCHMARK(BM_LoadMenuScene)->Unit(benchmark::kMillisecond);

void BM_LoadLevelMapScene(benchmark::State& state) {
  Debug::SetConsoleEnabled(false);
  auto store = Store::InMemory();
  PlayerPrefs::SetStore(store.get());
  RegisterGameContent();
  RegisterScenes();
  std::vector<double> ms;
  {
    Engine engine;
    CreatePersistentManagers();
    // The content files and the icon sheets are read and drawn once per process, before any page.
    engine.LoadSceneNow("LevelSelectionPage");
    for (auto _ : state) {
      const Clock::time_point begin = Clock::now();
      if (!engine.LoadSceneNow("LevelSelectionPage")) {
        state.SkipWithError("LevelSelectionPage could not be built");
        break;
      }
      engine.Tick(kFrame);  // the page's start: the map drawn from the stored progress
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
  }
  PlayerPrefs::SetStore(nullptr);
  state.counters["mean_ms"] = ms.empty() ? 0.0 : std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  state.counters["p99_ms"] = Percentile(ms, 0.99);
}
BENCHMARK(BM_LoadLevelMapScene)->Unit(benchmark::kMillisecond);

// The game's own work in the frame of a page switch, headless: the switch and the frame that wakes the
// new page and starts its slides.
void BM_MenuPageSwitchHeadless(benchmark::State& state) {
  Debug::SetConsoleEnabled(false);
  auto store = Store::InMemory();
  PlayerPrefs::SetStore(store.get());
  RegisterGameContent();
  RegisterScenes();
  {
    Engine engine;
    CreatePersistentManagers();
    engine.LoadSceneNow("GameUI");
    for (int i = 0; i < 5 * 60; ++i) engine.Tick(kFrame);
    const int pages[] = {UIHandler::kSettings, UIHandler::kMainMenu, UIHandler::kStore, UIHandler::kMainMenu};
    size_t next = 0;
    for (auto _ : state) {
      UIHandler::Instance()->RequestToEnableObject(pages[next++ % std::size(pages)]);
      engine.Tick(kFrame);
      state.PauseTiming();
      for (int i = 0; i < 40; ++i) engine.Tick(kFrame);
      state.ResumeTiming();
    }
  }
  PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_MenuPageSwitchHeadless)->Unit(benchmark::kMicrosecond);

void BM_MenuPageSwitchFrames(benchmark::State& state) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Debug::SetConsoleEnabled(false);
  const std::filesystem::path saves = std::filesystem::temp_directory_path() / ("rx_menu_bench_" + std::to_string(getpid()));
  {
    AppOptions options;
    options.mute = true;
    options.seed = 1;
    options.frames = 1;  // no waiting for the display's refresh
    options.scene = "GameUI";
    options.saveDir = saves.string();
    Program program(options);
    if (program.Start() >= 0) {
      state.SkipWithError("no window");
      return;
    }
    ProgramStepper frames(program);
    auto none = [] {};
    // Past the camera's opening glide, undrawn; then a few drawn frames for shaders, meshes, glyphs.
    program.SetDrawing(false);
    for (int i = 0; i < 5 * 60; ++i) frames.Step(kFrame, none);
    program.SetDrawing(true);
    auto timed = [&] {
      const Clock::time_point begin = Clock::now();
      frames.Step(kFrame, none);
      return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    };
    std::vector<double> idle;
    for (int i = 0; i < 20; ++i) timed();
    for (int i = 0; i < 60; ++i) idle.push_back(timed());

    const int pages[] = {UIHandler::kSettings, UIHandler::kMainMenu, UIHandler::kStore, UIHandler::kMainMenu,
                         UIHandler::kFreeCoins, UIHandler::kMainMenu};
    std::vector<double> ms;
    size_t next = 0;
    for (auto _ : state) {
      UIHandler* switcher = UIHandler::Instance();
      if (!switcher) {
        state.SkipWithError("no page switcher");
        break;
      }
      switcher->RequestToEnableObject(pages[next++ % std::size(pages)]);
      for (int i = 0; i < 36; ++i) ms.push_back(timed());  // the longest slide is over in 0.6 s
    }
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["worst_ms"] = ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
    state.counters["idle_median_ms"] = Percentile(idle, 0.5);
  }
  std::filesystem::remove_all(saves);
}
BENCHMARK(BM_MenuPageSwitchFrames)->Iterations(24)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rx::app
