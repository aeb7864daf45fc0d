#pragma once
// What the level page asks of its camera (the camera itself lives with the other cameras and reads
// the page's state): glide and zoom onto a level, go back to the whole map, fade the screen, and
// scroll so that a level shows. The page holds its camera through this narrow base.
#include "platform/core/Component.h"

namespace rx {

class LevelMapCamera : public Behaviour {
 public:
  // Glide to the level button at (x, y) (world units) and zoom in.
  virtual void ChangeCameraToSelected(float x, float y) = 0;
  // Back to the map view the camera had before ChangeCameraToSelected.
  virtual void ChangeCameraToNormalMode() = 0;
  // Show and hide the fade group.
  virtual void FadeFromLoading() = 0;
  virtual void FadeToLoading() = 0;
  // Scroll the map so that world x shows in the middle (kept within the map's limits).
  virtual void ScrollTo(float x) = 0;
};

}  // namespace rx
