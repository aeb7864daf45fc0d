// A race measured the way the game runs it.
//   BM_RaceFrame   one game frame while both trains race (the player's driven by the autoplay driver,
//                  the computer's at full throttle), every component running, headless (budget 200 µs;
//                  counters mean_us and p99_us)
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/SceneCatalog.h"
#include "bench/BenchSupport.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "race/TrainMultiPlayerManager.h"
#include "scenes/GameContent.h"
#include "scenes/RaceScene.h"
#include "state/GlobalVariables.h"
#include "train/TrainMovementScript.h"

namespace rx::app {
namespace {

using namespace bench;


void BM_RaceFrame(benchmark::State& state) {
  Debug::SetConsoleEnabled(false);
  std::unique_ptr<Store> store = Store::InMemory();
  PlayerPrefs::SetStore(store.get());
  RegisterGameContent();
  RegisterScenes();
  auto engine = std::make_unique<Engine>();
  GlobalVariables::isSinglePlayerMode = false;
  GlobalVariables::isMultiPlayerMode = true;
  GlobalVariables::i_CurrentTrainSelected = 0;
  TrainMultiPlayerManager::chosenTrack = 1;
  Time::SetTimeScale(1.0f);
  if (!engine->LoadSceneNow(kRaceSceneName)) {
    state.SkipWithError("the race scene could not be built");
    return;
  }
  TrainMultiPlayerManager::Instance()->fixedIntelligence = 4;
  EngineStepper frames(*engine);
  AutoplayDriver driver;
  // Until both trains are under way after "Go".
  bool underWay = false;
  for (int i = 0; i < 60 * 60 && !underWay; ++i) {
    frames.Step(kFrame, [&] { driver.Control(*engine); });
    GameObject* rival = GameObject::Find("AIPlayer");
    TrainMovementScript* mine = TrainMovementScript::Instance();
    auto* theirs = rival ? rival->GetComponent<TrainMovementScript>() : nullptr;
    underWay = mine && theirs && mine->m_fTrainSpeed >= 20.0f && theirs->m_fTrainSpeed >= 20.0f;
  }
  if (!underWay) {
    state.SkipWithError("the trains never got under way");
    return;
  }
  std::vector<double> seconds;
  for (auto _ : state) {
    Input::NewFrame();
    driver.Control(*engine);
    const Clock::time_point begin = Clock::now();
    engine->Tick(kFrame);
    const double s = std::chrono::duration<double>(Clock::now() - begin).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
  }
  std::sort(seconds.begin(), seconds.end());
  state.counters["mean_us"] = std::accumulate(seconds.begin(), seconds.end(), 0.0) / static_cast<double>(seconds.size()) * 1e6;
  state.counters["p99_us"] = seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)] * 1e6;
  state.counters["racing_at_end"] = GlobalVariables::mGameState == eGAME_STATE::GamePlay ? 1 : 0;
  state.counters["peak_MB"] = PeakMegabytes();
  engine.reset();
  PlayerPrefs::SetStore(nullptr);
}
// 30 s of racing from the moment both trains are at speed.
BENCHMARK(BM_RaceFrame)->UseManualTime()->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rx::app
