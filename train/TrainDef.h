#pragma once
// The numbers of one train template: what data/trains.json gives for each of the 25 trains, read into
// this plain struct (defaults below) before a template builds the train.
//
// How a template turns a TrainDef into bodies (the tuning below holds only for this arrangement):
//  - one RailTrain on the root; the engine body (engineMass) and coachCount coach bodies (coachMass),
//    each with drag 0;
//  - two wheel bodies (bogies) under every car, radius wheelRadius, mass wheelMass, angularDrag
//    wheelAngularDrag (the rolling resistance of the train), each with a TrainWheelsScript;
//  - the engine's two wheel bodies are TrainMovementScript::_WheelRigidBodys (the front one first),
//    and the train component gets _iConstantForMoveVelocity = EffectiveTorqueConstant(),
//    _fMaxSpeedOfTrain = topSpeed, maxAngularVelocity = EffectiveMaxAngularVelocity() and the door
//    values.
//
// Tuning. The drive torque follows the throttle slowly (each driven wheel smooths it at 0.005 per
// second, so with two wheels the time constant is about 100 s), so from rest the torque grows about
// linearly and the speed (in units/s) with the square of the time. The torque constant is chosen so
// that full throttle from rest shows speed 40 after about kSecondsToSpeed40 seconds whatever the
// train's mass (17 s measured, the rate switch and the rolling resistance included); the top speed
// follows a few seconds later (28 s for 250). Braking works through the drag of the wheel bodies only
// (it builds up towards 3 per second), so the wheels carry a large share of the mass, about 28 %:
// from 250 the brake brings the train under 0.1 units/s in 8.5 s, and from the usual station limit
// of 40 it stops (read-out 0, under 1 unit/s) within 5 s and about 32 units of track.
#include <cmath>
#include <string>

#include "platform/core/Math.h"

namespace rx {

struct TrainDef {
  std::string name = "Train";
  int price = 0;  // coins; 0 for the train owned from the start

  // ---- Driving ----
  float topSpeed = 120.0f;    // speed units (|v|² / 5)
  int torqueConstant = 0;     // torque per driven wheel at full throttle; 0: TunedTorqueConstant()
  float maxAngularVelocity = 0.0f;  // rad/s for every wheel; 0: TunedMaxAngularVelocity()
  int coachCount = 3;         // 2 … 4 coaches, named "Compartment1" …

  // ---- Physics (kg, units) ----
  float engineMass = 24000.0f;
  float coachMass = 18000.0f;
  float wheelMass = 5000.0f;       // one bogie
  float wheelRadius = 0.45f;
  float wheelAngularDrag = 0.1f;   // per second, on the wheels' spin
  int wheelsPerCar = 2;
  int drivenWheels = 2;            // the engine's wheel bodies

  // ---- Doors ----
  float doorOpenX = 0.12f;   // sideways step of a leaf when it opens (units)
  float doorOpenZ = 0.55f;   // slide of a leaf along the coach (units)
  float doorOpenTime = 0.5f; // seconds

  // ---- Looks ----
  std::string engineShape = "diesel";  // diesel, electric, steam or highspeed
  Vec4 bodyColor{0.80f, 0.12f, 0.10f, 1.0f};
  Vec4 trimColor{0.95f, 0.85f, 0.20f, 1.0f};
  Vec4 roofColor{0.25f, 0.25f, 0.28f, 1.0f};
  Vec4 coachColor{0.85f, 0.85f, 0.82f, 1.0f};
  Vec4 coachTrimColor{0.80f, 0.12f, 0.10f, 1.0f};
  Vec4 windowColor{0.15f, 0.20f, 0.28f, 1.0f};

  // Design target of the tuning: seconds from rest to speed 40 at full throttle.
  static constexpr float kSecondsToSpeed40 = 16.0f;
  // Forward smoothing rate of the drive torque at low speed (per second).
  static constexpr float kForwardTorqueRate = 0.005f;
  // The wheels' speed limit lies this much above the top speed (in units/s), so it only guards.
  static constexpr float kAngularHeadroom = 1.1f;

  int carCount() const { return 1 + coachCount; }
  int wheelCount() const { return wheelsPerCar * carCount(); }
  // The mass the rails move: every body plus the wheels' spin (½·m·r² / r² each).
  float RailMass() const {
    float wheels = wheelMass * static_cast<float>(wheelCount());
    return engineMass + coachMass * static_cast<float>(coachCount) + 1.5f * wheels;
  }
  // Top speed in units/s.
  float TopVelocity() const { return std::sqrt(5.0f * topSpeed); }

  // The torque constant that reaches speed 40 in kSecondsToSpeed40. Each of the n driven wheels
  // smooths the torque once a frame, so early on it grows at n·K·rate per second; n wheels push with
  // torque / r each, so v(t) = n²·K·rate·t² / (2·r·M).
  int TunedTorqueConstant() const {
    const float v40 = std::sqrt(5.0f * 40.0f);
    const float growth = 2.0f * v40 / (kSecondsToSpeed40 * kSecondsToSpeed40);  // units/s³
    const float n = static_cast<float>(drivenWheels);
    const float k = growth * wheelRadius * RailMass() / (n * n * kForwardTorqueRate);
    return static_cast<int>(std::lround(k));
  }
  float TunedMaxAngularVelocity() const { return kAngularHeadroom * TopVelocity() / wheelRadius; }

  int EffectiveTorqueConstant() const { return torqueConstant > 0 ? torqueConstant : TunedTorqueConstant(); }
  float EffectiveMaxAngularVelocity() const {
    return maxAngularVelocity > 0.0f ? maxAngularVelocity : TunedMaxAngularVelocity();
  }
};

}  // namespace rx
