#pragma once
// Moves the whole world of the loaded scene by one offset, so a run that drives on for hours keeps
// its coordinates small (a float holds about seven digits: at 100 km a position is only good to about
// a centimetre, and rails that should meet would part).
//
// Every root object moves with its children (tracks, volumes, the train, the camera, the views), except
// the UI (roots with a RectTransform or a Canvas, which live in screen space), the objects that outlive
// the scene (DontDestroyOnLoad) and the roots given in `stay`. A train on rails keeps its place on the
// track, since it is placed from the rails at every step; whatever follows a transform follows it.
#include <vector>

#include "platform/core/Math.h"

namespace rx {

class GameObject;

class WorldRecentre {
 public:
  // Adds `offset` (world units) to the position of every root object of the scene that moves.
  // Returns how many roots moved.
  static int Shift(const Vec3& offset, const std::vector<GameObject*>& stay);
};

}  // namespace rx
