#pragma once
// The figures a train's information panel shows, worked out from the train's own definition: the
// seconds from rest to speed 40 at full throttle and the highest speed it holds. They come from a
// run of the driving rules on a level, straight track in one dimension (the drive torque smoothed
// once a frame per driven wheel, the rails' speed step with the wheels' rolling resistance, the top
// speed cut-off), so the panel never carries a number typed in by hand. A content test drives every
// train of the game on a real rail and holds these figures to within 5 % of what it does.
#include "train/TrainDef.h"

namespace rx {

struct TrainFigures {
  float secondsTo40 = 0.0f;  // seconds from rest to a read-out of 40; 0 when it never gets there
  int topSpeed = 0;          // the highest read-out reached at full throttle (speed units)
};

// Runs the definition for at most two minutes of game time in frames of `frame` seconds.
TrainFigures WorkOutTrainFigures(const TrainDef& def, float frame = 1.0f / 60.0f);

}  // namespace rx
