// The train-selection page "TrainSelectionPage" measured the way the game runs it.
//   BM_LoadTrainSelectionScene  building the page with all its trains, their stand-ins, the yard and the
//                               panels, and its first frame, headless (budget 100 ms; counters mean_ms,
//                               p99_ms and trains)
//   BM_TrainStepFrames          in a window at 1280 × 720 (offscreen when there is no display): every
//                               frame from a tap on an arrow until the camera has glided to the next
//                               train, one step per iteration, to the end of the row and back; counters
//                               median_ms, p99_ms and worst_ms of those frames
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>
#include <vector>

#include "bench/BenchScenes.h"
#include "frontend/TrainSelectionHandler.h"
#include "scenes/TrainCatalog.h"
#include "state/GlobalVariables.h"

namespace rx::app {
namespace {

using namespace bench;
constexpr const char* kScene = "TrainSelectionPage";


// With the page's start: train 0 shown, its buttons and panel set.
void BM_LoadTrainSelectionScene(benchmark::State& state) {
  BuildSceneRepeatedly(state, kScene, 1);
  state.counters["trains"] = static_cast<double>(GameTrains().trains.size());
}
BENCHMARK(BM_LoadTrainSelectionScene)->Unit(benchmark::kMillisecond);

void BM_TrainStepFrames(benchmark::State& state) {
  BenchWindow window("trainsel", kScene);
  if (!window.started()) {
    state.SkipWithError("no window");
    return;
  }
  // A few drawn frames first for shaders, meshes and glyphs.
  for (int i = 0; i < 30; ++i) window.TimedFrame();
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
    for (int i = 0; i < steps; ++i) ms.push_back(window.TimedFrame());
  }
  FrameTimeCounters(state, ms);
}
BENCHMARK(BM_TrainStepFrames)->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rx::app
