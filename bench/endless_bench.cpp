// The endless scene measured the way the game runs it, headless.
//   BM_ChainSectionFrame/0   the frame in which the next section is moved into place and reset (the
//                            pattern manager's SetToNextPattern) and the frame after it, in which the
//                            physics files the moved volumes and rails again, with the scene's own
//                            setting for moving the world back (about every other chain): max_ms,
//                            p99_ms and mean_ms per pair of frames (budget 2 ms)
//   BM_ChainSectionFrame/1   the same with the world moved back at every chain
//   BM_LoadEndlessScene      building "FreeMode-Unlimited" from data/endless
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

#include "app/SceneCatalog.h"
#include "bench/BenchSupport.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "scenes/EndlessScene.h"
#include "scenes/GameContent.h"
#include "state/GlobalVariables.h"
#include "train/PatternManager.h"

namespace rx::app {
namespace {

using namespace bench;

struct EndlessRun {
  std::unique_ptr<Store> store = Store::InMemory();
  std::unique_ptr<Engine> engine;

  EndlessRun() {
    Debug::SetConsoleEnabled(false);
    PlayerPrefs::SetStore(store.get());
    RegisterGameContent();
    RegisterScenes();
    engine = std::make_unique<Engine>();
  }
  ~EndlessRun() {
    engine.reset();
    PlayerPrefs::SetStore(nullptr);
  }
  bool Load() {
    Random::InitState(3);
    Time::SetTimeScale(1.0f);
    return engine->LoadSceneNow(kEndlessSceneName);
  }
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_ChainSectionFrame(benchmark::State& state) {
  const bool recentre = state.range(0) != 0;
  EndlessRun run;
  if (!run.Load()) {
    state.SkipWithError("the endless scene could not be built");
    return;
  }
  for (int i = 0; i < 30; ++i) run.engine->Tick(kFrame);
  PatternManager* patterns = PatternManager::Instance();
  if (!patterns) {
    state.SkipWithError("no pattern manager");
    return;
  }
  // Driving, as when the train passes a chaining volume.
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  if (recentre) patterns->recentreDistance = 1.0f;
  std::vector<double> pairs;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    patterns->SetToNextPattern();
    run.engine->Tick(kFrame);
    run.engine->Tick(kFrame);
    pairs.push_back(Ms(Clock::now() - start));
  }
  std::sort(pairs.begin(), pairs.end());
  state.counters["max_ms"] = pairs.back();
  state.counters["mean_ms"] = std::accumulate(pairs.begin(), pairs.end(), 0.0) / static_cast<double>(pairs.size());
  state.counters["p99_ms"] = pairs[std::min(pairs.size() - 1, pairs.size() * 99 / 100)];
  state.counters["recentres"] = patterns->recentreCount();
}
BENCHMARK(BM_ChainSectionFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadEndlessScene(benchmark::State& state) {
  EndlessRun run;
  std::vector<double> loads;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (!run.Load()) {
      state.SkipWithError("the endless scene could not be built");
      return;
    }
    loads.push_back(Ms(Clock::now() - start));
  }
  state.counters["mean_ms"] = std::accumulate(loads.begin(), loads.end(), 0.0) / static_cast<double>(loads.size());
}
BENCHMARK(BM_LoadEndlessScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rx::app
