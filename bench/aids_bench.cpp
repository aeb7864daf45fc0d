// What the driver aids cost a driving frame of level 1 (headless, every component running, the
// autoplay driver at the controls):
//   BM_DriverAidsFrame   the same 30 s of driving with the stop marker and the ghost (of a run stored
//                        beforehand) switched off and on, three rounds each, alternating; counters
//                        off_mean_us and on_mean_us (the median round of each) and on_over_off
//                        (budget: at most 1.10)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

#include "app/Autoplay.h"
#include "app/SceneCatalog.h"
#include "bench/BenchLevelRun.h"
#include "bench/BenchSupport.h"
#include "level/DriverAids.h"
#include "level/GhostRun.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "train/TrainMovementScript.h"

namespace rx::app {
namespace {

using namespace bench;
constexpr int kFrames = 30 * 60;
constexpr int kRounds = 3;

struct AidsRun : LevelRun {
  void Aids(bool on) {
    PlayerPrefs::SetInt(DriverAids::kStopMarkerKey, on ? 1 : 0);
    PlayerPrefs::SetInt(DriverAids::kGhostTrainKey, on ? 1 : 0);
  }
};

// Mean microseconds of the game's own frame over kFrames frames of driving, or a negative value when
// the level never got under way.
double MeanFrame(AidsRun& run, bool aidsOn) {
  run.Aids(aidsOn);
  if (!run.Load()) return -1.0;
  EngineStepper frames(*run.engine);
  AutoplayDriver driver;
  bool underWay = false;
  for (int i = 0; i < 120 * 60 && !underWay; ++i) {
    const TrainMovementScript* train = TrainMovementScript::Instance();
    underWay = GlobalVariables::mGameState == eGAME_STATE::GamePlay && train && train->m_fTrainSpeed >= 20.0f;
    if (!underWay && !frames.Step(kFrame, [&] { driver.Control(frames.engine()); })) return -1.0;
  }
  if (!underWay) return -1.0;
  double total = 0.0;
  for (int i = 0; i < kFrames; ++i) {
    Input::NewFrame();
    driver.Control(*run.engine);
    const Clock::time_point begin = Clock::now();
    run.engine->Tick(kFrame);
    total += std::chrono::duration<double>(Clock::now() - begin).count();
  }
  return total / kFrames * 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_DriverAidsFrame(benchmark::State& state) {
  AidsRun run;
  // A finished run of the level for the ghost to drive.
  {
    run.Aids(true);
    EngineStepper frames(*run.engine);
    const AutoplayResult r = PlayLevel(frames, 1);
    if (r.result != "completed" || !GhostRun::Load(1)) {
      state.SkipWithError("level 1 left no run for the ghost");
      return;
    }
  }
  std::vector<double> off, on;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      off.push_back(MeanFrame(run, false));
      on.push_back(MeanFrame(run, true));
      if (off.back() < 0.0 || on.back() < 0.0) {
        state.SkipWithError("level 1 never got under way");
        return;
      }
    }
  }
  const double offUs = Median(off);
  const double onUs = Median(on);
  state.counters["off_mean_us"] = offUs;
  state.counters["on_mean_us"] = onUs;
  state.counters["on_over_off"] = offUs > 0.0 ? onUs / offUs : 0.0;
}
BENCHMARK(BM_DriverAidsFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rx::app
