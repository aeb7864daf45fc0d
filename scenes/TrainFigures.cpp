#include "scenes/TrainFigures.h"

#include <algorithm>
#include <cmath>

namespace rx {

namespace {

// The rules of the driving code these steps follow (TrainMovementScript, RailTrain).
constexpr double kFixedStep = 0.02;
constexpr double kForwardRateLow = 0.005;
constexpr double kForwardRateHigh = 0.007;
constexpr int kHighRateMargin = 50;
constexpr double kLongestRun = 120.0;

}  // namespace

TrainFigures WorkOutTrainFigures(const TrainDef& def, float frame) {
  TrainFigures out;
  const double dt = frame;
  const double radius = def.wheelRadius;
  const int wheels = def.wheelCount();
  const double wheelMass = def.wheelMass * wheels;
  const double bodies = def.engineMass + def.coachMass * def.coachCount + wheelMass;
  const double spin = 0.5 * wheelMass;  // the wheels' inertia over r², ½·m each
  const double mass = bodies + spin;
  const double kept = (bodies + spin * std::max(0.0, 1.0 - def.wheelAngularDrag * kFixedStep)) / mass;
  const double cap = def.EffectiveMaxAngularVelocity() * radius;
  const double target = def.EffectiveTorqueConstant();
  const double top = def.topSpeed;

  double v = 0.0;        // units/s along the track
  double torque = 0.0;   // the smoothed drive torque
  double pending = 0.0;  // torque waiting for the next fixed step, summed over the driven wheels
  double clock = 0.0;    // time not yet covered by fixed steps
  double best = 0.0;
  for (double t = dt; t <= kLongestRun; t += dt) {
    clock += dt;
    while (clock >= kFixedStep - 1e-9) {
      clock -= kFixedStep;
      v = (v + pending / radius * kFixedStep / mass) * kept;
      v = std::min(v, cap);
      pending = 0.0;
    }
    const double speed = std::floor(v * v / 5.0);
    best = std::max(best, speed);
    if (out.secondsTo40 == 0.0f && speed >= 40.0) out.secondsTo40 = static_cast<float>(t);
    const double rate = speed < static_cast<double>(static_cast<int>(top) - kHighRateMargin) ? kForwardRateLow : kForwardRateHigh;
    for (int w = 0; w < def.drivenWheels; ++w) {
      torque += (target - torque) * std::clamp(dt * rate, 0.0, 1.0);
      if (speed < top) pending += torque * dt / kFixedStep;
    }
  }
  out.topSpeed = static_cast<int>(best);
  return out;
}

}  // namespace rx
