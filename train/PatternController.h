#pragma once
// The chaining volume of an endless section, on the section's `nextPatternGenerate` object near its
// start: when the train's driver collider (tag "TrainDriver") enters it, the pattern manager places
// the next section, and the volume switches itself off until its section is placed again.
#include "platform/core/Component.h"

namespace rx {

class Collider;

class PatternController : public Behaviour {
 public:
  static constexpr const char* kDriverTag = "TrainDriver";

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace rx
