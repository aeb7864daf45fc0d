#pragma once
// Where the player's train would come to rest if the brake were held from the next frame on: the
// train's own brake rules run ahead, frame by frame and fixed step by fixed step, on a copy of its
// state. Each frame every wheel that follows the brake (TrainWheelsScript) lerps its drag towards the
// brake drag and every driven wheel adds the brake's backwards torque (scaled to the frame, as the
// train adds it); each fixed step (0.02 s) turns forces, drag and the wheels' spin into the one speed
// along the track as RailTrain does, with gravity along the track under every body walked ahead
// through the drivable segments. No deceleration is guessed: a heavier train, a longer-held brake or
// a downhill grade each change the answer the way they change the real stop.
//
// Two ways to ask:
//  - Predict runs the rules ahead from the train's state now (a few hundred fixed steps from the top
//    speed): exact, for any state and any track;
//  - PredictOnLevel answers a train not yet braking on level track from a table of stopping distances
//    by speed, run once per train and frame length by the same rules, for the cost of a look-up; it
//    says when it cannot (a grade under or ahead of the train, the brake already on), and the caller
//    asks Predict.
// Nothing is allocated once the first calls have sized the buffers.
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace rx {

class RailSegment;
class RailTrain;
class Rigidbody;
class TrainMovementScript;

struct BrakeForecast {
  // False when there is nothing to forecast: no train on the rails, or a train at rest or backing up;
  // from PredictOnLevel also where the table does not hold.
  bool valid = false;
  // How far the train's reference point (the engine's middle) runs on before it rests (units).
  double distance = 0.0;
  // How long that takes (seconds of game time).
  float seconds = 0.0f;
  // The track ahead ends (a buffer stop) before the train would rest: distance stops there.
  bool reachesEnd = false;
};

class BrakePrediction {
 public:
  // The speed (units/s) at which the train counts as resting: where a stop inside a platform zone
  // counts (read-out 0, first wheel at most 1 unit/s), after which the level holds the train. On the
  // level the brake then stops it within about a metre; down a grade the wheels' drag holds it to a
  // creep below this speed, never to a stand.
  static constexpr double kRestSpeed = 1.0;
  // How far ahead in time the forecast looks (seconds); every train stops well within it.
  static constexpr float kHorizon = 40.0f;
  // The table's speed spacing (units/s).
  static constexpr double kTableStep = 0.25;
  // Frames this much shorter or longer than the table's own still read it (a frame's length changes
  // the drag's build-up only slightly).
  static constexpr float kTableFrameSpread = 0.15f;

  // Forecast for `train` (on a RailTrain, moving forwards), with frames of `frameSeconds` of game
  // time from now on (the frame rate the game runs at).
  BrakeForecast Predict(const TrainMovementScript& train, float frameSeconds);
  // The same from the table, for a train whose brake is off on level track (invalid otherwise).
  BrakeForecast PredictOnLevel(const TrainMovementScript& train, float frameSeconds);
  // Runs the table now (about a millisecond), so that the first frame that needs it does not.
  void Warm(const TrainMovementScript& train, float frameSeconds);

 private:
  struct Body {
    Ref<Rigidbody> body;
    double mass = 0.0;     // its share of the moving mass: its mass, plus a wheel's spin (I / r²)
    double gravity = 0.0;  // mass that gravity pulls along the track (the body's own, when it uses it)
    double spin = 0.0;     // a wheel's I / r², 0 for a car body
    float drag = 0.0f;     // linear drag now (per second)
    double angularDrag = 0.0;
    float dragRate = 0.0f;    // how fast the drag heads for the brake drag (per second); 0: it keeps it
    double driveForce = 0.0;  // per unit of torque about its X: 1 / radius on a driven wheel, else 0
    float offset = 0.0f;      // along the train
  };
  // A point of the track ahead, walked forwards across drivable segments.
  struct Cursor {
    RailSegment* segment = nullptr;
    double at = 0.0;  // along the segment
    // Moves on by `by`; returns how far it got (less at a buffer stop, where it stays).
    double Advance(double by);
    double Slope() const;  // the tangent's rise per unit of track
  };
  // Bodies that follow the brake, merged by drag and rate (every wheel of a train usually shares both).
  struct DragGroup {
    double mass = 0.0;  // the bodies' own mass (their spin keeps its angular drag)
    float drag = 0.0f;
    float rate = 0.0f;
  };
  // What one run of the rules starts from.
  struct Start {
    double speed = 0.0;
    double pending = 0.0;      // torque already added for the next fixed step, per driven wheel
    double accumulator = 0.0;  // the engine's unspent fixed-step time
    bool onTrack = false;      // walk the real track (gravity, buffer stops); else level and endless
    bool freshBrake = false;   // the brake goes on now: the wheels that follow it start from no drag
    Cursor nose;
  };

  // Reads the train's bodies when they are not read yet; their drags at every call. False when the
  // train has no bodies on the rails.
  bool Prepare(const TrainMovementScript& train, RailTrain& rails);
  BrakeForecast Run(const Start& start, float frameSeconds, float step, double gravity);
  // Every body and the track from the train's tail to `ahead` beyond its nose are level.
  bool LevelTrack(RailTrain& rails, double ahead);
  // The drag of the bodies that do not follow the brake (the table holds for one such sum).
  double FixedDrag() const;
  bool TableHolds(float frameSeconds, double speed) const;
  void BuildTable(const TrainMovementScript& train, float frameSeconds, double speed);
  double SegmentSlope(RailSegment* segment);

  // Which train the bodies were read from (compared, never followed: a body gone is noticed on its
  // own Ref, and the bodies are read again).
  const TrainMovementScript* train_ = nullptr;
  Ref<RailTrain> rails_;
  size_t entryCount_ = 0;
  std::vector<Body> bodies_;
  double mass_ = 0.0;
  double drive_ = 0.0;
  float rear_ = 0.0f;   // the train's reach behind and ahead of its reference point
  float front_ = 0.0f;
  std::vector<DragGroup> groups_;
  std::vector<Cursor> cursors_;
  std::vector<double> slopes_;
  // The table: stopping distance and time by speed (index × kTableStep), for the drags and frame
  // length it was run with.
  std::vector<double> tableDistance_;
  std::vector<float> tableSeconds_;
  float tableFrame_ = 0.0f;
  double tableDragSum_ = -1.0;
  std::unordered_map<const RailSegment*, double> segmentSlopes_;
};

}  // namespace rx
