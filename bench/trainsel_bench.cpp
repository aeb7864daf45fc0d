// The train-selection page "TrainSelectionPage" measured the way the game runs it.
//   BM_LoadTrainSelectionScene  building the page with all its trains, their stand-ins, the yard and the
//                               panels, and its first frame, headless (budget 100 ms; counters mean_ms,
//                               p99_ms and trains)
//   BM_TrainStepFrames          in a window at 1280 × 720 (offscreen when there is no display): every
//                               frame from a tap on an arrow until the camera has glided to the next
//                               train, one step per iteration, to the end of the row and back; counters
//                               median_ms, p99_ms and worst_ms of those frames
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
#include "frontend/TrainSelectionHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "scenes/GameContent.h"
#include "scenes/StartupScenes.h"
#include "scenes/TrainCatalog.h"
#include "state/GlobalVariables.h"

namespace rx::app {
namespace {

using namespace bench;
constexpr const char* kScene = "TrainSelectionPage";


void BM_LoadTrainSelectionScene(benchmark::State& state) {
  Debug::SetConsoleEnabled(false);
  auto store = Store::InMemory();
  PlayerPrefs::SetStore(store.get());
  RegisterGameContent();
  RegisterScenes();
  std::vector<double> ms;
  {
    Engine engine;
    CreatePersistentManagers();
    // The content files, the icon sheets and the fonts are read once per process, before any page.
    engine.LoadSceneNow(kScene);
    for (auto _ : state) {
      const Clock::time_point begin = Clock::now();
      if (!engine.LoadSceneNow(kScene)) {
        state.SkipWithError("TrainSelectionPage could not be built");
        break;
      }
      engine.Tick(kFrame);  // the page's start: train 0 shown, its buttons and panel set
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
  }
  PlayerPrefs::SetStore(nullptr);
  state.counters["mean_ms"] = ms.empty() ? 0.0 : std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["trains"] = static_cast<double>(GameTrains().trains.size());
}
BENCHMARK(BM_LoadTrainSelectionScene)->Unit(benchmark::kMillisecond);

void BM_TrainStepFrames(benchmark::State& state) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Debug::SetConsoleEnabled(false);
  const std::filesystem::path saves =
      std::filesystem::temp_directory_path() / ("rx_trainsel_bench_" + std::to_string(getpid()));
  {
    AppOptions options;
    options.mute = true;
    options.seed = 1;
    options.frames = 1;  // no waiting for the display's refresh
    options.scene = kScene;
    options.saveDir = saves.string();
    Program program(options);
    if (program.Start() >= 0) {
      state.SkipWithError("no window");
      return;
    }
    ProgramStepper frames(program);
    auto none = [] {};
    auto timed = [&] {
      const Clock::time_point begin = Clock::now();
      frames.Step(kFrame, none);
      return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    };
    // A few drawn frames first for shaders, meshes and glyphs.
    for (int i = 0; i < 30; ++i) timed();
    std::vector<double> ms;
    int direction = 1;
    for (auto _ : state) {
      TrainSelectionHandler* page = TrainSelectionHandler::Instance();
      if (!page) {
        state.SkipWithError("no train-selection page");
        break;
      }
      const int shown = GlobalVariables::i_CurrentTrainSelected;
      if (shown + direction < 0 || shown + direction >= static_cast<int>(page->_selectionTrainScrs.size())) {
        direction = -direction;
      }
      page->OnClick(direction > 0 ? "BTN_RIGHT_ARROW" : "BTN_LEFT_ARROW");
      // The click delay, then the glide.
      const int steps = static_cast<int>((TrainSelectionHandler::kClickDelay + TrainSelectionHandler::kGlideSeconds) * 60.0f);
      for (int i = 0; i < steps; ++i) ms.push_back(timed());
    }
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["worst_ms"] = ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
  }
  std::filesystem::remove_all(saves);
}
BENCHMARK(BM_TrainStepFrames)->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rx::app
