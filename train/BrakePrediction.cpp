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
// Below this rise per unit of track a segment counts as level (a millimetre in ten metres).
constexpr double kLevel = 1e-4;
// A spline is level when its tangent is at this many points along it.
constexpr int kSplineSamples = 8;
// The table reaches this far beyond the train's top speed (a train rolling down a grade may exceed it).
constexpr double kTableHeadroom = 1.25;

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

bool BrakePrediction::Prepare(const TrainMovementScript& train, RailTrain& rails) {
  if (train_ != &train || !rails_ || entryCount_ != rails.entries().size()) {
    bodies_.clear();
    train_ = &train;
    rails_ = &rails;
    entryCount_ = rails.entries().size();
    tableDistance_.clear();
    tableSeconds_.clear();
    mass_ = 0.0;
    drive_ = 0.0;
    rear_ = 0.0f;
    front_ = 0.0f;
    for (const RailTrain::BodyEntry& e : rails.entries()) {
      Rigidbody* b = e.body.get();
      if (!b || !e.onRails) continue;
      Body body;
      body.body = b;
      body.mass = b->mass;
      body.gravity = b->useGravity ? b->mass : 0.0;
      body.offset = e.offset;
      if (e.radius > 0.0f) {
        body.spin = WheelSpin(*b, e.radius);
        body.mass += body.spin;
        body.angularDrag = b->angularDrag;
        if (Driven(train, b)) body.driveForce = 1.0 / e.radius;
        if (const auto* wheel = b->GetComponent<TrainWheelsScript>()) body.dragRate = wheel->f_DragSpeed;
      }
      mass_ += body.mass;
      drive_ += body.driveForce;
      rear_ = std::min(rear_, e.offset);
      front_ = std::max(front_, e.offset);
      bodies_.push_back(body);
    }
    rear_ -= rails.bufferMargin;
    front_ += rails.bufferMargin;
  }
  for (Body& body : bodies_) {
    const Rigidbody* b = body.body.get();
    if (!b || !b->railTrain()) {
      train_ = nullptr;
      return false;
    }
    body.drag = b->drag;
  }
  if (bodies_.empty()) train_ = nullptr;
  return !bodies_.empty();
}

BrakeForecast BrakePrediction::Run(const Start& start, float frameSeconds, float step, double gravity) {
  BrakeForecast out;
  out.valid = true;
  double v = start.speed;
  if (v <= kRestSpeed) return out;

  // What stays fixed over a frame: the share of the speed the drag keeps a step (the wheels' drag
  // changes only in the frame's Update), and gravity along the track (looked up again as the bodies
  // move on).
  double keptFixed = 0.0;
  groups_.clear();
  for (const Body& b : bodies_) {
    const double linear = b.mass - b.spin;
    keptFixed += b.spin * std::max(0.0, 1.0 - b.angularDrag * step);
    if (b.dragRate <= 0.0f) {
      keptFixed += linear * std::max(0.0, 1.0 - static_cast<double>(b.drag) * step);
      continue;
    }
    // Off the brake, the wheels that follow it carry no drag (TrainWheelsScript).
    const float drag = start.freshBrake ? 0.0f : b.drag;
    auto same = std::find_if(groups_.begin(), groups_.end(),
                             [&](const DragGroup& g) { return g.drag == drag && g.rate == b.dragRate; });
    if (same != groups_.end()) {
      same->mass += linear;
    } else {
      groups_.push_back({linear, drag, b.dragRate});
    }
  }
  auto keptShare = [&] {
    double kept = keptFixed;
    for (const DragGroup& g : groups_) kept += g.mass * std::max(0.0, 1.0 - static_cast<double>(g.drag) * step);
    return kept / mass_;
  };
  auto gravityForce = [&] {
    double force = 0.0;
    for (size_t i = 0; i < bodies_.size(); ++i) force += bodies_[i].gravity * gravity * slopes_[i];
    return force;
  };
  double kept = keptShare();
  double pull = start.onTrack ? gravityForce() : 0.0;
  Cursor nose = start.nose;

  double pending = start.pending;
  double accumulator = start.accumulator;
  const double brakeTorque = -1.0 * frameSeconds / step;
  double sinceSlope = 0.0;
  double time = 0.0;
  const int frames = static_cast<int>(kHorizon / frameSeconds);
  for (int f = 0; f < frames; ++f) {
    accumulator += frameSeconds;
    while (accumulator + 1e-7 >= step) {
      accumulator -= step;
      time += step;
      v = (v + (drive_ * pending + pull) * step / mass_) * kept;
      pending = 0.0;
      const double moved = std::max(0.0, v) * step;
      out.distance += moved;
      if (start.onTrack) {
        const double room = nose.Advance(moved);
        if (room < moved) {
          out.distance -= moved - room;
          out.reachesEnd = true;
          out.seconds = static_cast<float>(time);
          return out;
        }
        sinceSlope += moved;
        if (sinceSlope >= kSlopeSample) {
          bool changed = false;
          for (size_t i = 0; i < cursors_.size(); ++i) {
            Cursor& c = cursors_[i];
            const RailSegment* before = c.segment;
            c.Advance(sinceSlope);
            // A straight or an arc climbs at one grade all along: look again only on a new segment.
            if (c.segment != before || (c.segment && c.segment->curve.kind() == RailCurve::Kind::Spline)) {
              slopes_[i] = c.Slope();
              changed = true;
            }
          }
          if (changed) pull = gravityForce();
          sinceSlope = 0.0;
        }
      }
      if (v <= kRestSpeed) {
        out.seconds = static_cast<float>(time);
        return out;
      }
    }
    // The frame's Update: the wheels' drag heads for the brake drag; its LateUpdate: the brake torque.
    for (DragGroup& g : groups_) g.drag = Mathf::Lerp(g.drag, TrainWheelsScript::kBrakeDrag, frameSeconds * g.rate);
    kept = keptShare();
    pending += brakeTorque;
  }
  out.seconds = static_cast<float>(time);
  return out;
}

BrakeForecast BrakePrediction::Predict(const TrainMovementScript& train, float frameSeconds) {
  RailTrain* rails = train_ == &train && rails_ ? rails_.get() : train.GetComponent<RailTrain>();
  if (!rails || !rails->isPlaced() || !(frameSeconds > 0.0f)) return {};
  const double v = rails->speed();
  if (v < 0.0 || !Prepare(train, *rails)) return {};

  const Engine* engine = Engine::CurrentOrNull();
  const float step = engine ? engine->time().fixedDeltaTime : 0.02f;
  Start start;
  start.speed = v;
  start.pending = PendingTorque(train) * frameSeconds / step;
  start.accumulator = engine ? engine->time().fixedAccumulator : 0.0;
  start.onTrack = true;
  start.nose = {rails->SegmentAt(front_), rails->DistanceOnSegmentAt(front_)};
  cursors_.clear();
  slopes_.clear();
  for (const Body& body : bodies_) {
    Cursor c{rails->SegmentAt(body.offset), rails->DistanceOnSegmentAt(body.offset)};
    cursors_.push_back(c);
    slopes_.push_back(c.Slope());
  }
  return Run(start, frameSeconds, step, Physics::World().gravity.y);
}

BrakeForecast BrakePrediction::PredictOnLevel(const TrainMovementScript& train, float frameSeconds) {
  RailTrain* rails = train_ == &train && rails_ ? rails_.get() : train.GetComponent<RailTrain>();
  if (!rails || !rails->isPlaced() || !(frameSeconds > 0.0f) || train.ISBreak || train.getBreak()) return {};
  const double v = rails->speed();
  if (v < 0.0 || !Prepare(train, *rails)) return {};
  if (v <= kRestSpeed) {
    BrakeForecast rest;
    rest.valid = true;
    return rest;
  }
  const Engine* engine = Engine::CurrentOrNull();
  const float step = engine ? engine->time().fixedDeltaTime : 0.02f;
  if (!TableHolds(frameSeconds, v)) BuildTable(train, frameSeconds, v);

  // The torque already on its way to the next step starts the run as a change of speed.
  const double pending = PendingTorque(train) * frameSeconds / step;
  const double start = std::max(0.0, v + drive_ * pending * step / mass_);
  const double at = std::min(start / kTableStep, static_cast<double>(tableDistance_.size() - 2));
  const size_t i = static_cast<size_t>(at);
  const double f = at - static_cast<double>(i);
  BrakeForecast out;
  out.distance = tableDistance_[i] + (tableDistance_[i + 1] - tableDistance_[i]) * f;
  out.seconds = static_cast<float>(tableSeconds_[i] + (tableSeconds_[i + 1] - tableSeconds_[i]) * f);
  out.valid = LevelTrack(*rails, out.distance);
  return out;
}

void BrakePrediction::Warm(const TrainMovementScript& train, float frameSeconds) {
  RailTrain* rails = train.GetComponent<RailTrain>();
  if (!rails || !(frameSeconds > 0.0f) || !Prepare(train, *rails)) return;
  if (!TableHolds(frameSeconds, 0.0)) BuildTable(train, frameSeconds, 0.0);
}

double BrakePrediction::FixedDrag() const {
  double sum = 0.0;
  for (const Body& b : bodies_) {
    if (b.dragRate <= 0.0f) sum += b.drag;
  }
  return sum;
}

bool BrakePrediction::TableHolds(float frameSeconds, double speed) const {
  const double reach = static_cast<double>(tableDistance_.size()) * kTableStep;
  return !tableDistance_.empty() && std::fabs(tableFrame_ - frameSeconds) <= kTableFrameSpread * tableFrame_ &&
         FixedDrag() == tableDragSum_ && speed + kTableStep < reach;
}

void BrakePrediction::BuildTable(const TrainMovementScript& train, float frameSeconds, double speed) {
  const Engine* engine = Engine::CurrentOrNull();
  const float step = engine ? engine->time().fixedDeltaTime : 0.02f;
  const double top = std::sqrt(5.0 * static_cast<double>(train._fMaxSpeedOfTrain)) * kTableHeadroom;
  const size_t count = static_cast<size_t>(std::max(top, speed * kTableHeadroom) / kTableStep) + 2;
  tableFrame_ = frameSeconds;
  tableDragSum_ = FixedDrag();
  tableDistance_.resize(count);
  tableSeconds_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    Start s;
    s.speed = static_cast<double>(i) * kTableStep;
    s.freshBrake = true;
    s.accumulator = 0.5 * step;  // the engine's leftover step time, on average
    const BrakeForecast f = Run(s, frameSeconds, step, 0.0);
    tableDistance_[i] = f.distance;
    tableSeconds_[i] = f.seconds;
  }
}

bool BrakePrediction::LevelTrack(RailTrain& rails, double ahead) {
  RailSegment* segment = rails.SegmentAt(rear_);
  double at = rails.DistanceOnSegmentAt(rear_);
  double left = static_cast<double>(front_ - rear_) + ahead;
  while (segment) {
    if (std::fabs(SegmentSlope(segment)) > kLevel) return false;
    left -= segment->length() - at;
    if (left <= 0.0) return true;
    segment = segment->NextDrivable();
    at = 0.0;
  }
  // A buffer stop within reach: only the full run knows where the train meets it.
  return false;
}

double BrakePrediction::SegmentSlope(RailSegment* segment) {
  const auto found = segmentSlopes_.find(segment);
  if (found != segmentSlopes_.end()) return found->second;
  double slope = 0.0;
  const int samples = segment->curve.kind() == RailCurve::Kind::Spline ? kSplineSamples : 1;
  for (int k = 0; k <= samples; ++k) {
    const double y = segment->PoseAt(segment->length() * k / samples).forward.y;
    if (std::fabs(y) > std::fabs(slope)) slope = y;
  }
  segmentSlopes_[segment] = slope;
  return slope;
}

}  // namespace rx
