#include "train/BrakePrediction.h"

#include <algorithm>
#include <cmath>

#include "level/LevelEnabler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RailSegment.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "state/GlobalVariables.h"
#include "train/TrainMovementScript.h"
#include "train/TrainWheelsScript.h"

namespace rx {
namespace {

// Gravity along the track is looked up again after this much track (units): grades change over
// tens of units, and a look-up is a segment pose.
constexpr double kSlopeSample = 3.0;

double WheelSpin(const Rigidbody& b, float radius) {
  const double inertia = b.inertiaTensor.x > 0.0f ? b.inertiaTensor.x : 0.5 * b.mass * radius * radius;
  return inertia / (static_cast<double>(radius) * radius);
}

bool Driven(const TrainMovementScript& train, const Rigidbody* body) {
  for (Rigidbody* w : train._WheelRigidBodys) {
    if (w == body) return true;
  }
  return false;
}

// The torque each driven wheel gets in the frame under way, before the next fixed step: the frame's
// LateUpdate of the train adds it whether or not the brake is pressed by then.
float PendingTorque(const TrainMovementScript& train) {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return 0.0f;
  if (train.ISBreak) return -1.0f;
  if (LevelEnabler::TrainDirection == 1 && train.m_fTrainSpeed < train.currentMaxSpeed) return train._fTrainMoveVelocity;
  return 0.0f;
}

}  // namespace

double BrakePrediction::Cursor::Advance(double by) {
  if (!segment) return 0.0;
  at += by;
  while (at > segment->length()) {
    RailSegment* next = segment->NextDrivable();
    if (!next) {
      const double over = at - segment->length();
      at = segment->length();
      return by - over;
    }
    at -= segment->length();
    segment = next;
  }
  return by;
}

double BrakePrediction::Cursor::Slope() const { return segment ? segment->PoseAt(at).forward.y : 0.0; }

BrakeForecast BrakePrediction::Predict(const TrainMovementScript& train, float frameSeconds) {
  BrakeForecast out;
  const RailTrain* rails = train.GetComponent<RailTrain>();
  if (!rails || !rails->isPlaced() || !(frameSeconds > 0.0f)) return out;
  double v = rails->speed();
  if (v < 0.0) return out;
  out.valid = true;
  if (v <= kRestSpeed) return out;

  const Engine* engine = Engine::CurrentOrNull();
  const float step = engine ? engine->time().fixedDeltaTime : 0.02f;
  double accumulator = engine ? engine->time().fixedAccumulator : 0.0;
  const double gravity = Physics::World().gravity.y;

  // The bodies as they are now.
  bodies_.clear();
  cursors_.clear();
  slopes_.clear();
  float front = 0.0f;
  for (const RailTrain::BodyEntry& e : rails->entries()) {
    const Rigidbody* b = e.body.get();
    if (!b || !e.onRails) continue;
    Body body;
    body.mass = b->mass;
    body.gravity = b->useGravity ? b->mass : 0.0;
    body.drag = b->drag;
    body.offset = e.offset;
    if (e.radius > 0.0f) {
      body.spin = WheelSpin(*b, e.radius);
      body.mass += body.spin;
      body.angularDrag = b->angularDrag;
      if (Driven(train, b)) body.driveForce = 1.0 / e.radius;
      if (const auto* wheel = b->GetComponent<TrainWheelsScript>()) body.dragRate = wheel->f_DragSpeed;
    }
    bodies_.push_back(body);
    Cursor c{rails->SegmentAt(e.offset), rails->DistanceOnSegmentAt(e.offset)};
    cursors_.push_back(c);
    slopes_.push_back(c.Slope());
    front = std::max(front, e.offset);
  }
  if (bodies_.empty()) {
    out.valid = false;
    return out;
  }
  // The nose: where the track ahead must still reach.
  front += rails->bufferMargin;
  Cursor nose{rails->SegmentAt(front), rails->DistanceOnSegmentAt(front)};

  double pending = PendingTorque(train) * frameSeconds / step;
  const double brakeTorque = -1.0 * frameSeconds / step;
  double sinceSlope = 0.0;
  double time = 0.0;
  const int frames = static_cast<int>(kHorizon / frameSeconds);
  for (int f = 0; f < frames; ++f) {
    accumulator += frameSeconds;
    while (accumulator + 1e-7 >= step) {
      accumulator -= step;
      time += step;
      double mass = 0.0;
      double kept = 0.0;
      double force = 0.0;
      for (size_t i = 0; i < bodies_.size(); ++i) {
        const Body& b = bodies_[i];
        const double linear = b.mass - b.spin;
        mass += b.mass;
        kept += linear * std::max(0.0, 1.0 - b.drag * step) + b.spin * std::max(0.0, 1.0 - b.angularDrag * step);
        force += b.driveForce * pending + b.gravity * gravity * slopes_[i];
      }
      pending = 0.0;
      v = (v + force * step / mass) * (kept / mass);
      const double moved = std::max(0.0, v) * step;
      out.distance += moved;
      const double room = nose.Advance(moved);
      if (room < moved) {
        out.distance -= moved - room;
        out.reachesEnd = true;
        out.seconds = static_cast<float>(time);
        return out;
      }
      sinceSlope += moved;
      if (sinceSlope >= kSlopeSample) {
        for (size_t i = 0; i < cursors_.size(); ++i) {
          cursors_[i].Advance(sinceSlope);
          slopes_[i] = cursors_[i].Slope();
        }
        sinceSlope = 0.0;
      }
      if (v <= kRestSpeed) {
        out.seconds = static_cast<float>(time);
        return out;
      }
    }
    // The frame's Update: the wheels' drag heads for the brake drag; its LateUpdate: the brake torque.
    for (Body& b : bodies_) {
      if (b.dragRate > 0.0) {
        b.drag = Mathf::Lerp(static_cast<float>(b.drag), TrainWheelsScript::kBrakeDrag,
                             frameSeconds * static_cast<float>(b.dragRate));
      }
    }
    pending += brakeTorque;
  }
  out.seconds = static_cast<float>(time);
  return out;
}

}  // namespace rx
