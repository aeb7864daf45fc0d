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
// Cost: one pass over the train's bodies a fixed step (a few hundred steps from the top speed, a few
// pose look-ups every few units of track); nothing is allocated after the first call.
#include <vector>

namespace rx {

class RailSegment;
class TrainMovementScript;

struct BrakeForecast {
  // False when there is nothing to forecast: no train on the rails, or a train at rest or backing up.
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

  // Forecast for `train` (on a RailTrain, moving forwards), with frames of `frameSeconds` of game
  // time from now on (the frame rate the game runs at).
  BrakeForecast Predict(const TrainMovementScript& train, float frameSeconds);

 private:
  struct Body {
    double mass = 0.0;     // its share of the moving mass: its mass, plus a wheel's spin (I / r²)
    double gravity = 0.0;  // mass that gravity pulls along the track (the body's own, when it uses it)
    double spin = 0.0;     // a wheel's I / r², 0 for a car body
    double drag = 0.0;     // linear drag now (per second)
    double angularDrag = 0.0;
    double dragRate = 0.0;  // how fast the drag heads for the brake drag (per second); 0: it keeps it
    double driveForce = 0.0;  // per unit of torque about its X: 1 / radius on a driven wheel, else 0
    float offset = 0.0f;     // along the train
  };
  // A point of the track ahead, walked forwards across drivable segments.
  struct Cursor {
    RailSegment* segment = nullptr;
    double at = 0.0;  // along the segment
    // Moves on by `by`; returns how far it got (less at a buffer stop, where it stays).
    double Advance(double by);
    double Slope() const;  // the tangent's rise per unit of track
  };

  std::vector<Body> bodies_;
  std::vector<Cursor> cursors_;
  std::vector<double> slopes_;
};

}  // namespace rx
