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

#include <iterator>
#include <string>
#include <vector>

#include "bench/BenchScenes.h"
#include "app/SceneCatalog.h"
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

void BM_LoadMenuScene(benchmark::State& state) { BuildSceneRepeatedly(state, "GameUI", 0); }
BENCHMARK(BM_LoadMenuScene)->Unit(benchmark::kMillisecond);

// With the page's start: the map drawn from the stored progress.
void BM_LoadLevelMapScene(benchmark::State& state) { BuildSceneRepeatedly(state, "LevelSelectionPage", 1); }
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
  BenchWindow window("menu", "GameUI");
  if (!window.started()) {
    state.SkipWithError("no window");
    return;
  }
  // Past the camera's opening glide, undrawn; then a few drawn frames for shaders, meshes, glyphs.
  window.program().SetDrawing(false);
  for (int i = 0; i < 5 * 60; ++i) window.TimedFrame();
  window.program().SetDrawing(true);
  std::vector<double> idle;
  for (int i = 0; i < 20; ++i) window.TimedFrame();
  for (int i = 0; i < 60; ++i) idle.push_back(window.TimedFrame());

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
    for (int i = 0; i < 36; ++i) ms.push_back(window.TimedFrame());  // the longest slide is over in 0.6 s
  }
  FrameTimeCounters(state, ms);
  state.counters["idle_median_ms"] = Percentile(idle, 0.5);
}
BENCHMARK(BM_MenuPageSwitchFrames)->Iterations(24)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rx::app
