// One frame of a busy world: 1,000 objects each with an updating behaviour (and 200 running tweens
// once the tween layer is linked). Budget: 100 µs per frame on the development machine.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#if __has_include("platform/tween/Tween.h")
#include "platform/tween/Tween.h"
#define RX_BENCH_TWEENS 1
#endif

namespace {

using namespace rx;

class Spinner : public Behaviour {
 public:
  float angle = 0.0f;
  void Update() override {
    angle += 90.0f * Time::deltaTime();
    if (angle > 360.0f) angle -= 360.0f;
  }
};

void BM_FrameWith1000BehavioursAnd200Tweens(benchmark::State& state) {
  auto engine = std::make_unique<Engine>();
  for (int i = 0; i < 1000; ++i) {
    GameObject* go = engine->CreateObject("obj" + std::to_string(i));
    go->AddComponent<Spinner>();
#ifdef RX_BENCH_TWEENS
    if (i < 200) {
      Tween::MoveTo(go, Vec3(0, 0, 10.0f + i), 2.0f).Loop(LoopType::PingPong);
    }
#endif
  }
  engine->Tick(1.0f / 60.0f);
  for (auto _ : state) {
    engine->Tick(1.0f / 60.0f);
  }
}
BENCHMARK(BM_FrameWith1000BehavioursAnd200Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
