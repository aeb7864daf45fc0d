// One frame of a busy world: 1,000 objects each with an updating behaviour, 200 of them also moved by
// a running tween. Budget: 100 µs per frame on the development machine.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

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
    if (i < 200) {
      Tween::MoveTo(go, Vec3(0, 0, 10.0f + i), 2.0f).Loop(LoopType::PingPong);
    }
  }
  engine->Tick(1.0f / 60.0f);
  for (auto _ : state) {
    engine->Tick(1.0f / 60.0f);
  }
}
BENCHMARK(BM_FrameWith1000BehavioursAnd200Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
