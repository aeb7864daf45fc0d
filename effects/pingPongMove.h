#pragma once
// Swings its object between two points each frame: start = local position when it starts + `startPos`,
// end = that position + `endPos`, at t = clamp((sin(game time × `speed`) × `factor` + 1)
// / 2, 0, 1). A `factor` below 1 keeps it short of both ends. With `isTriggerControled` it waits,
// still, until AfterDelya is called.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

class pingPongMove : public Behaviour {
 public:
  Vec3 startPos{0.0f};
  Vec3 endPos{0.0f, 0.5f, 0.0f};
  float speed = 1.5f;   // radians of the sine per second of game time
  float factor = 1.0f;
  bool isTriggerControled = false;

  void Start() override;
  void Update() override;
  void AfterDelya();

  // The blend between start and end at game time `time`.
  static float Blend(float time, float speed, float factor);

 private:
  Vec3 start_{0.0f};
  Vec3 end_{0.0f};
};

}  // namespace rx
