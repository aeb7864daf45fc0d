#pragma once
// The driving camera's anchors that ride with the train, placed in one spot so that the train
// templates and the camera agree on names and poses. A template calls AddTo on its engine object;
// the anchors become children of the engine and move with it.
//
// Engine frame: origin on the track centre line midway along the engine, +Z towards the nose, +X to
// the right, +Y up; positions in world units (metres).
//   "DriverView"          1 m ahead of the driver's eye (the driver view sits 1 m behind its anchor),
//                         looking straight ahead
//   "FreeHandDriverView"  high over the engine's rear half; the free-hand orbit circles it at 10 m, so
//                         at rest the camera stands just behind the engine and looks along it
//   "FreeDoorView"        at the first coach's doors; turned so the start-station camera stands 50°
//                         off the train's tail on the platform side
//   "TrainFullView"       ahead of the nose, off to the left and high, looking back along the train
//   "TrainFrontView"      just ahead of the nose at the cab roof's height, looking ahead down the track
#include "platform/core/GameObject.h"

namespace rx {

class CameraAnchors {
 public:
  struct Layout {
    float engineLength = 16.0f;  // nose to tail of the engine
    float trainLength = 80.0f;   // nose of the engine to the tail of the last coach
    float originAboveRail = 0.0f;  // height of the engine object's origin above the rail tops
    bool doorsOnLeft = false;    // the start platform (and so FreeDoorView's camera) is on the left
    // The driver's eye: this far behind the nose, this high above the rail tops and this far right of
    // the centre line. Windscreens are opaque, so the eye sits just in front of the windscreen (or
    // closer behind it than the camera's 0.3 m near plane), low enough that the top of the nose
    // shows along the bottom of the picture.
    float driverEyeBack = 0.6f;
    float driverEyeHeight = 3.3f;
    float driverEyeSide = 0.0f;
  };

  // Creates the five anchors under `engine`. Returns false (and adds nothing) without an engine.
  static bool AddTo(GameObject* engine, const Layout& layout);

  // Height of the free-hand anchor above the rail tops, and how far ahead of the engine's tail it
  // stands (the orbit's 10 m less the camera's distance behind the tail at rest).
  static constexpr float kFreeHandAnchorHeight = 5.0f;
  static constexpr float kFreeHandBehindTail = 8.5f;
};

}  // namespace rx
