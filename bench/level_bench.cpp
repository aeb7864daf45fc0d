// Level 1 measured the way the game runs it.
//   BM_LoadLevel1             building the level scene from its file (budget 50 ms)
//   BM_LoadEveryLevel         the same for every level on disk, each the best of three builds:
//                             counters slowest_ms (and slowest_level) and median_ms (budget 50 ms)
//   BM_DrivingFrame           one game frame while driving, every component running, headless
//                             (budget 150 µs; counters mean_us and p99_us)
//   BM_AutoplayLevel1         the autoplay driver plays the level to its result: sim_per_wall is game
//                             seconds per wall second (budget 100×)
//   BM_Level1RenderedFrame    one frame while driving drawn at 1280 × 720 in a window (offscreen when
//                             there is no display): median_ms and p99_ms
//   BM_Level30FirstMinutes    level 30 (the densest woods) from the end of its load through the opening
//                             views and its first stretch under the autoplay driver, 90 s of game time
//                             headless: every frame timed, counters worst_ms, p99_us and mean_us, and
//                             level_MB, the resident memory the level added (it runs last: peak_MB
//                             is the process's, which every later row would report)
// Every benchmark reports peak_MB, the process's peak resident memory so far (budget 200 MB).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
#include "bench/BenchLevelRun.h"
#include "bench/BenchSupport.h"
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



// Steps until the train runs at speed 20 or more in GamePlay, with the driver at the controls.
bool DriveUntilUnderWay(FrameStepper& frames, AutoplayDriver& driver) {
  for (int i = 0; i < 120 * 60; ++i) {
    TrainMovementScript* train = TrainMovementScript::Instance();
    if (GlobalVariables::mGameState == eGAME_STATE::GamePlay && train && train->m_fTrainSpeed >= 20.0f) return true;
    if (!frames.Step(kFrame, [&] { driver.Control(frames.engine()); })) return false;
  }
  return false;
}

// The process's resident memory now, in megabytes.
double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Percentiles(benchmark::State& state, std::vector<double> samples, double scale, const std::string& unit) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  auto at = [&](double p) {
    return samples[std::min(samples.size() - 1, static_cast<size_t>(p * static_cast<double>(samples.size())))] * scale;
  };
  state.counters["mean_" + unit] = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size()) * scale;
  state.counters["median_" + unit] = at(0.5);
  state.counters["p99_" + unit] = at(0.99);
}

void BM_LoadLevel1(benchmark::State& state) {
  LevelRun run;
  std::vector<double> seconds;
  for (auto _ : state) {
    const Clock::time_point begin = Clock::now();
    if (!run.Load()) {
      state.SkipWithError("Level1 could not be built");
      return;
    }
    seconds.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
  }
  Percentiles(state, seconds, 1e3, "ms");
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LoadLevel1)->Unit(benchmark::kMillisecond);

void BM_LoadEveryLevel(benchmark::State& state) {
  LevelRun run;
  const std::vector<int> levels = RegisteredLevels();
  std::vector<double> best(levels.size(), 1e9);
  for (auto _ : state) {
    for (size_t i = 0; i < levels.size(); ++i) {
      const Clock::time_point begin = Clock::now();
      if (!run.Load(levels[i])) {
        state.SkipWithError(("Level" + std::to_string(levels[i]) + " could not be built").c_str());
        return;
      }
      best[i] = std::min(best[i], std::chrono::duration<double>(Clock::now() - begin).count());
    }
  }
  if (levels.empty()) return;
  const size_t slowest = static_cast<size_t>(std::max_element(best.begin(), best.end()) - best.begin());
  std::vector<double> sorted = best;
  std::sort(sorted.begin(), sorted.end());
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["slowest_ms"] = best[slowest] * 1e3;
  state.counters["slowest_level"] = levels[slowest];
  state.counters["median_ms"] = sorted[sorted.size() / 2] * 1e3;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LoadEveryLevel)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DrivingFrame(benchmark::State& state) {
  LevelRun run;
  EngineStepper frames(*run.engine);
  AutoplayDriver driver;
  if (!run.Load() || !DriveUntilUnderWay(frames, driver)) {
    state.SkipWithError("level 1 never got under way");
    return;
  }
  // The driver works the controls between frames; only the game's own frame is timed.
  std::vector<double> seconds;
  for (auto _ : state) {
    Input::NewFrame();
    driver.Control(*run.engine);
    const Clock::time_point begin = Clock::now();
    run.engine->Tick(kFrame);
    const double s = std::chrono::duration<double>(Clock::now() - begin).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
  }
  Percentiles(state, seconds, 1e6, "us");
  state.counters["driving_at_end"] = GlobalVariables::mGameState == eGAME_STATE::GamePlay ? 1 : 0;
  state.counters["peak_MB"] = PeakMegabytes();
}
// 30 s of driving from the first stretch at speed.
BENCHMARK(BM_DrivingFrame)->UseManualTime()->Iterations(1800)->Unit(benchmark::kMicrosecond);

void BM_AutoplayLevel1(benchmark::State& state) {
  LevelRun run;
  EngineStepper frames(*run.engine);
  double sim = 0.0, wall = 0.0;
  for (auto _ : state) {
    const AutoplayResult r = PlayLevel(frames, 1);
    if (r.result != "completed") {
      state.SkipWithError(("level 1 not completed: " + r.result).c_str());
      return;
    }
    sim += r.simSeconds;
    wall += r.wallSeconds;
  }
  state.counters["sim_seconds"] = sim / static_cast<double>(state.iterations());
  state.counters["sim_per_wall"] = wall > 0.0 ? sim / wall : 0.0;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_AutoplayLevel1)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Level1RenderedFrame(benchmark::State& state) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Debug::SetConsoleEnabled(false);
  const std::filesystem::path saves =
      std::filesystem::temp_directory_path() / ("rx_level_bench_" + std::to_string(getpid()));
  {
    AppOptions options;
    options.mute = true;
    options.seed = 1;
    options.level = 1;
    options.frames = 1;  // no waiting for the display's refresh
    options.saveDir = saves.string();
    Program program(options);
    if (program.Start() >= 0) {
      state.SkipWithError("no window");
      return;
    }
    PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
    program.SetDrawing(false);
    ProgramStepper frames(program);
    AutoplayDriver driver;
    if (!DriveUntilUnderWay(frames, driver)) {
      state.SkipWithError("level 1 never got under way");
      return;
    }
    program.SetDrawing(true);
    auto feed = [&] { driver.Control(program.engine()); };
    // The first drawn frames compile shaders, upload meshes and render glyphs.
    for (int i = 0; i < 10; ++i) frames.Step(kFrame, feed);
    std::vector<double> seconds;
    for (auto _ : state) {
      const Clock::time_point begin = Clock::now();
      frames.Step(kFrame, feed);
      seconds.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    Percentiles(state, seconds, 1e3, "ms");
    state.counters["peak_MB"] = PeakMegabytes();
  }
  std::filesystem::remove_all(saves);
}
BENCHMARK(BM_Level1RenderedFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_Level30FirstMinutes(benchmark::State& state) {
  constexpr int kLevel = 30;
  constexpr int kFrames = 90 * 60;
  std::vector<double> seconds;
  double worst = 0.0, added = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    const double before = ResidentMegabytes();
    LevelRun run;
    if (!run.Load(kLevel)) {
      state.SkipWithError("level 30 could not be built");
      return;
    }
    AutoplayDriver driver;
    state.ResumeTiming();
    for (int i = 0; i < kFrames; ++i) {
      Input::NewFrame();
      driver.Control(*run.engine);
      const Clock::time_point begin = Clock::now();
      run.engine->Tick(kFrame);
      const double s = std::chrono::duration<double>(Clock::now() - begin).count();
      seconds.push_back(s);
      worst = std::max(worst, s);
    }
    added = ResidentMegabytes() - before;
  }
  Percentiles(state, seconds, 1e6, "us");
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["level_MB"] = added;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_Level30FirstMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rx::app
