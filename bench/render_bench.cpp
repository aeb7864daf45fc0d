// Frame time of the renderer at 1280 × 720: the test scene against an empty frame (clear and show).
// The ratio of the two is the figure to track. Each iteration is one whole frame, waited for until the
// GPU is done; the counters give the median and 99th percentile of the frame times in milliseconds.
// Runs on the display it finds, or on SDL's offscreen driver (Mesa llvmpipe) when there is none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/Window.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "platform/ui/UiDrawList.h"
#include "scenes/GameContent.h"
#include "scenes/TestScene.h"

namespace rx {
namespace {

struct Display {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  std::string error;
};

Display& TheDisplay() {
  static Display d = [] {
    Display out;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Debug::SetConsoleEnabled(false);
    WindowOptions options;
    options.vsync = false;  // as fast as it goes
    out.window = Window::Open(options, out.error);
    if (out.window) out.renderer = GlRenderer::Create(out.error);
    return out;
  }();
  return d;
}

// Runs `frame` once per iteration and reports the median and 99th-percentile frame time.
template <class F>
void MeasureFrames(benchmark::State& state, F frame) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  for (auto _ : state) {
    auto begin = Clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
  }
  std::sort(ms.begin(), ms.end());
  auto at = [&](double p) { return ms[std::min(ms.size() - 1, static_cast<size_t>(p * static_cast<double>(ms.size())))]; };
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
}

void BM_EmptyFrame(benchmark::State& state) {
  Display& d = TheDisplay();
  if (!d.renderer) {
    state.SkipWithError(d.error.c_str());
    return;
  }
  auto frame = [&] {
    Input::NewFrame();
    d.window->PumpEvents();
    d.renderer->DrawEmptyFrame(d.window->width(), d.window->height(), Vec4(0.2f, 0.3f, 0.4f, 1.0f));
    d.window->Present();
    d.renderer->Finish();
  };
  for (int i = 0; i < 10; ++i) frame();
  MeasureFrames(state, frame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_TestSceneFrame(benchmark::State& state) {
  Display& d = TheDisplay();
  if (!d.renderer) {
    state.SkipWithError(d.error.c_str());
    return;
  }
  auto store = Store::InMemory();
  PlayerPrefs::SetStore(store.get());
  RegisterGameContent();
  SceneRegistry::Register(kTestSceneName, BuildTestScene);
  DrawList2D ui;
  {
    Engine engine;
    engine.System<RenderSystem>().SetDrawHook([&] {
      BuildUiDrawList(ui);
      d.renderer->DrawFrame(engine.System<RenderSystem>(), &ui, d.window->width(), d.window->height());
    });
    engine.LoadSceneNow(kTestSceneName);
    auto frame = [&] {
      Input::NewFrame();
      d.window->PumpEvents();
      engine.Tick(1.0f / 60.0f);
      d.window->Present();
      d.renderer->Finish();
    };
    // The first frames compile shaders, upload meshes and render glyphs.
    for (int i = 0; i < 10; ++i) frame();
    MeasureFrames(state, frame);
    state.counters["draw_calls"] = d.renderer->lastFrame().drawCalls();
  }
  PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_TestSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rx
