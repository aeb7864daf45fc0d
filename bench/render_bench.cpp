// What a drawn frame costs at 1280 × 720, on the display found, or on SDL's offscreen driver (Mesa
// llvmpipe) when there is none. Every measured frame is the program's own (input, game, drawing,
// swap) and is waited for until the drawing is done, so that a software renderer's rasterising
// counts; the counters give the median and 99th percentile of its wall time in milliseconds, the
// game thread's processor time (cpu_ms) and the whole process's (process_cpu_ms: a software
// renderer's helper threads included), and per pass (shadow, opaque, transparent, screen, ui) the
// draw calls and triangles of the median frame and the most of any frame, and (<pass>_px, from a few
// frames more with the pixels counted) the pixels written as a multiple of the screen's.
//
//   BM_EmptyFrame           a clear and a swap, no game
//   BM_EmptySceneFrame      the game on "Empty" (a camera and a clear): the floor of a game frame
//   BM_TestSceneFrame       "TestScene", every kind of thing the renderer draws
//   BM_Level1Driving        level 1 at speed, the driving camera
//   BM_Level1StationView    level 1 standing at a station, the station view
//   BM_LongestLevelDriving  the level with the longest route, at speed
//   BM_HeaviestLevelDriving the longest night level (lamps lit on every pixel they reach), at speed
//   BM_PausedLevelCpu       level 1 paused in its window and left alone, on the ordinary paced loop:
//                           cpu_percent of one core over three seconds
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Program.h"
#include "app/SceneCatalog.h"
#include "bench/BenchSupport.h"
#include "level/GamePlayManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/Window.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "platform/ui/UiDrawList.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelRoute.h"
#include "scenes/TestScene.h"
#include "state/GlobalVariables.h"
#include "train/TrainMovementScript.h"

namespace rx {
namespace {

using namespace bench;

void UseOffscreenWithoutDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Debug::SetConsoleEnabled(false);
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}


// Times one frame per iteration and reports the figures described at the top.
class FrameMeter {
 public:
  explicit FrameMeter(GlRenderer* renderer) : renderer_(renderer) {}

  template <class F>
  void Measure(benchmark::State& state, F frame) {
    for (auto _ : state) {
      const Clock::time_point begin = Clock::now();
      const double cpu = ThreadSeconds(), process = ProcessSeconds();
      frame();
      if (renderer_) renderer_->Finish();
      wall_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
      cpu_.push_back((ThreadSeconds() - cpu) * 1e3);
      process_.push_back((ProcessSeconds() - process) * 1e3);
      if (renderer_) frames_.push_back(renderer_->lastFrame());
    }
    Report(state);
  }

 private:
  void Report(benchmark::State& state) const {
    state.counters["median_ms"] = Percentile(wall_, 0.5);
    state.counters["p99_ms"] = Percentile(wall_, 0.99);
    state.counters["cpu_ms"] = Percentile(cpu_, 0.5);
    state.counters["process_cpu_ms"] = Percentile(process_, 0.5);
    if (frames_.empty()) return;
    // The frame of median wall time stands for the others; the most of any frame is the budget's.
    std::vector<size_t> order(frames_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return wall_[a] < wall_[b]; });
    const GlFrameStats& median = frames_[order[order.size() / 2]];
    const std::pair<const char*, GlPassStats GlFrameStats::*> passes[] = {{"shadow", &GlFrameStats::shadow},
                                                                          {"opaque", &GlFrameStats::opaque},
                                                                          {"transparent", &GlFrameStats::transparent},
                                                                          {"screen", &GlFrameStats::screen},
                                                                          {"ui", &GlFrameStats::ui}};
    for (const auto& [name, pass] : passes) {
      long long most = 0;
      for (const GlFrameStats& f : frames_) most = std::max(most, (f.*pass).triangles);
      state.counters[std::string(name) + "_draws"] = (median.*pass).drawCalls;
      state.counters[std::string(name) + "_tris"] = static_cast<double>((median.*pass).triangles);
      state.counters[std::string(name) + "_tris_max"] = static_cast<double>(most);
    }
    long long most = 0;
    int redraws = 0;
    for (const GlFrameStats& f : frames_) {
      most = std::max(most, f.triangles());
      redraws += f.shadowCacheRedrawn ? 1 : 0;
    }
    state.counters["draws"] = median.drawCalls();
    state.counters["tris"] = static_cast<double>(median.triangles());
    state.counters["tris_max"] = static_cast<double>(most);
    state.counters["shadow_redraws"] = redraws;
  }

  GlRenderer* renderer_;
  std::vector<double> wall_, cpu_, process_;
  std::vector<GlFrameStats> frames_;
};

// The game in its window on a level or scene, as the level page starts it for a player who has seen
// the tutorial, with the autoplay driver at the controls.
class GameRun {
 public:
  GameRun(int level, const std::string& scene) {
    UseOffscreenWithoutDisplay();
    saves_ = std::filesystem::temp_directory_path() / ("rx_render_bench_" + std::to_string(getpid()));
    app::AppOptions options;
    options.mute = true;
    options.seed = 1;
    options.frames = 1;  // a measured run: no waiting for the display, each frame waited for
    options.saveDir = saves_.string();
    options.level = level;
    options.scene = scene;
    program_ = std::make_unique<app::Program>(options);
    started_ = program_->Start() < 0 && program_->renderer();
    if (!started_) return;
    PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
    stepper_ = std::make_unique<app::ProgramStepper>(*program_);
  }
  ~GameRun() {
    program_.reset();
    std::filesystem::remove_all(saves_);
  }

  bool started() const { return started_; }
  app::Program& program() { return *program_; }
  bool Step() {
    return stepper_->Step(kFrame, [&] { driver_.Control(program_->engine()); });
  }
  // Frames without drawing until `ready` holds (at most `seconds` of game time); false if it never does.
  bool Reach(const std::function<bool()>& ready, float seconds = 180.0f) {
    program_->SetDrawing(false);
    bool reached = false;
    for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !reached; ++i) {
      reached = ready();
      if (!reached && !Step()) break;
    }
    program_->SetDrawing(true);
    return reached;
  }
  // Drawn frames before measuring: shaders, uploads and glyphs, and the shadow cache filling.
  void WarmUp() {
    for (int i = 0; i < 45; ++i) Step();
  }

 private:
  std::filesystem::path saves_;
  std::unique_ptr<app::Program> program_;
  std::unique_ptr<app::ProgramStepper> stepper_;
  app::AutoplayDriver driver_;
  bool started_ = false;
};

bool UnderWay() {
  TrainMovementScript* train = TrainMovementScript::Instance();
  return GlobalVariables::mGameState == eGAME_STATE::GamePlay && train && train->m_fTrainSpeed >= 20.0f;
}

// Stopped at a platform, seen from the platform (level 1 stops at its last station only).
bool AtStationView() { return GlobalVariables::mCameraMode == e_CAMERA_MODE::StationView; }

// The level whose route is longest (the first of equals), 0 when none loads.
int LongestLevel() {
  app::RegisterScenes();
  int best = 0;
  float longest = -1.0f;
  for (int n : app::LevelNumbers()) {
    const LevelLoad load = LoadGameLevel(n);
    if (!load.ok()) continue;
    const float length = LevelRoute(load.level->route).length();
    if (length > longest) {
      longest = length;
      best = n;
    }
  }
  return best;
}

// With RX_BENCH_PICTURES=DIR, the moment measured (after the warm-up, the same every run) is written
// to DIR/<name>.png, so that pictures before and after a change of the renderer can be compared.
void SavePicture(const std::string& name, app::Program& program) {
  const char* dir = std::getenv("RX_BENCH_PICTURES");
  if (!dir || !*dir || !program.CaptureNow()) return;
  std::string error;
  if (!program.WriteCaptured((std::filesystem::path(dir) / (name + ".png")).string(), error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
  }
}

// After the timed frames, a few more with the pixels counted: per pass, the pixels written as a
// multiple of the screen's (1.0: every pixel once), the mean of those frames.
void CountPixels(benchmark::State& state, GlRenderer& renderer, const std::function<void()>& frame) {
  constexpr int kFrames = 20;
  const std::pair<const char*, GlPassStats GlFrameStats::*> passes[] = {{"shadow", &GlFrameStats::shadow},
                                                                        {"opaque", &GlFrameStats::opaque},
                                                                        {"transparent", &GlFrameStats::transparent},
                                                                        {"screen", &GlFrameStats::screen},
                                                                        {"ui", &GlFrameStats::ui}};
  double sums[std::size(passes)] = {};
  renderer.SetCountPixels(true);
  for (int i = 0; i < kFrames; ++i) {
    frame();
    for (size_t p = 0; p < std::size(passes); ++p) sums[p] += static_cast<double>((renderer.lastFrame().*passes[p].second).pixels);
  }
  renderer.SetCountPixels(false);
  const double screen = static_cast<double>(Screen::width()) * Screen::height() * kFrames;
  if (screen <= 0.0) return;
  double all = 0.0;
  for (size_t p = 0; p < std::size(passes); ++p) {
    state.counters[std::string(passes[p].first) + "_px"] = sums[p] / screen;
    if (p != 0) all += sums[p] / screen;  // the shadow map's texels are not the screen's
  }
  state.counters["view_px"] = all;
}

// The level that costs most to draw: the night level (its lamps lit on every pixel they reach) with
// the longest route; the longest of all when none is at night.
int HeaviestLevel() {
  app::RegisterScenes();
  int best = 0;
  float longest = -1.0f;
  bool bestAtNight = false;
  for (int n : app::LevelNumbers()) {
    const LevelLoad load = LoadGameLevel(n);
    if (!load.ok()) continue;
    const bool night = load.level->night;
    const float length = LevelRoute(load.level->route).length();
    if ((night && !bestAtNight) || (night == bestAtNight && length > longest)) {
      longest = length;
      best = n;
      bestAtNight = night;
    }
  }
  return best;
}

void MeasureGame(benchmark::State& state, const std::string& name, int level, const std::string& scene,
                 const std::function<bool()>& ready) {
  GameRun run(level, scene);
  if (!run.started()) {
    state.SkipWithError("no window or no renderer");
    return;
  }
  if (ready && !run.Reach(ready)) {
    state.SkipWithError("the moment to measure never came");
    return;
  }
  run.WarmUp();
  SavePicture(name, run.program());
  GlRenderer* renderer = run.program().renderer();
  FrameMeter meter(renderer);
  meter.Measure(state, [&] { run.Step(); });
  state.counters["level"] = level;
  CountPixels(state, *renderer, [&] { run.Step(); });
}

void BM_EmptyFrame(benchmark::State& state) {
  UseOffscreenWithoutDisplay();
  std::string error;
  WindowOptions options;
  options.vsync = false;  // as fast as it goes
  std::unique_ptr<Window> window = Window::Open(options, error);
  std::unique_ptr<GlRenderer> renderer = window ? GlRenderer::Create(error) : nullptr;
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto frame = [&] {
    Input::NewFrame();
    window->PumpEvents();
    renderer->DrawEmptyFrame(window->width(), window->height(), Vec4(0.2f, 0.3f, 0.4f, 1.0f));
    window->Present();
  };
  for (int i = 0; i < 10; ++i) frame();
  FrameMeter(renderer.get()).Measure(state, frame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_EmptySceneFrame(benchmark::State& state) { MeasureGame(state, "empty", 0, "Empty", nullptr); }
BENCHMARK(BM_EmptySceneFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_TestSceneFrame(benchmark::State& state) { MeasureGame(state, "test-scene", 0, kTestSceneName, nullptr); }
BENCHMARK(BM_TestSceneFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_Level1Driving(benchmark::State& state) { MeasureGame(state, "level1-driving", 1, "", UnderWay); }
BENCHMARK(BM_Level1Driving)->Iterations(300)->Unit(benchmark::kMillisecond);

// The stop lasts longer than the frames measured (with the warm-up, about 3 s): the view stays on the
// platform throughout.
void BM_Level1StationView(benchmark::State& state) { MeasureGame(state, "level1-station", 1, "", AtStationView); }
BENCHMARK(BM_Level1StationView)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_LongestLevelDriving(benchmark::State& state) {
  const int level = LongestLevel();
  if (level == 0) {
    state.SkipWithError("no level loads");
    return;
  }
  MeasureGame(state, "level" + std::to_string(level) + "-driving", level, "", UnderWay);
}
BENCHMARK(BM_LongestLevelDriving)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_HeaviestLevelDriving(benchmark::State& state) {
  const int level = HeaviestLevel();
  if (level == 0) {
    state.SkipWithError("no level loads");
    return;
  }
  MeasureGame(state, "level" + std::to_string(level) + "-driving", level, "", UnderWay);
}
BENCHMARK(BM_HeaviestLevelDriving)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_PausedLevelCpu(benchmark::State& state) {
  GameRun run(1, "");
  if (!run.started()) {
    state.SkipWithError("no window or no renderer");
    return;
  }
  if (!run.Reach(UnderWay)) {
    state.SkipWithError("level 1 never got under way");
    return;
  }
  GamePlayManager* manager = GamePlayManager::Instance();
  if (!manager) {
    state.SkipWithError("no level controller");
    return;
  }
  manager->OnPauseClick();
  double percent = 0.0;
  int frames = 0;
  for (auto _ : state) {
    // The pause takes hold and the player leaves the window alone; then three seconds are counted.
    const Clock::time_point settle = Clock::now() + std::chrono::milliseconds(2000);
    while (Clock::now() < settle && run.program().LoopFrame()) {
    }
    const Clock::time_point begin = Clock::now();
    const double process = ProcessSeconds();
    frames = 0;
    while (Clock::now() - begin < std::chrono::seconds(3) && run.program().LoopFrame()) ++frames;
    const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    percent = 100.0 * (ProcessSeconds() - process) / wall;
  }
  state.counters["cpu_percent"] = percent;
  state.counters["frames_per_second"] = frames / 3.0;
  state.counters["paused"] = Time::timeScale() == 0.0f ? 1 : 0;
}
BENCHMARK(BM_PausedLevelCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rx
