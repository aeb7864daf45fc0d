#pragma once
// Counts the pixels each pass writes (samples that pass the depth test), for measuring: how many times
// the view is shaded over, pass by pass. Off by default; while on, every frame waits for its counts
// at the end (GlPixelCounter::Collect), so it is for benchmarks, never for play.
#include <epoxy/gl.h>

#include <utility>
#include <vector>

#include "platform/sdl/GlFrameStats.h"

namespace rx {

class GlPixelCounter {
 public:
  GlPixelCounter() = default;
  GlPixelCounter(const GlPixelCounter&) = delete;
  GlPixelCounter& operator=(const GlPixelCounter&) = delete;
  ~GlPixelCounter();

  void SetOn(bool on) { on_ = on; }
  bool on() const { return on_; }
  // Counts what is drawn from now until End into `pass.pixels`; counts do not nest (one Begin, then
  // its End). Nothing while off.
  void Begin(GlPassStats& pass);
  void End();
  // Waits for the counts begun since the last Collect and adds them to their passes.
  void Collect();

 private:
  bool on_ = false;
  bool open_ = false;
  std::vector<GLuint> free_;
  std::vector<std::pair<GLuint, GlPassStats*>> pending_;
};

}  // namespace rx
