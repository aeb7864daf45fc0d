#pragma once
// How long the window loop waits after each frame. Without it a loop whose vsync does not hold (Xvfb,
// the offscreen driver, a driver that ignores the swap interval) spins a core at full speed, even
// minimised or paused.
//
//   minimised or hidden            10 frames a second, and nothing is drawn (the caller skips that)
//   paused, and in the background  5 frames a second: paused (time scale 0) while the window is
//   or left alone for a second     unfocused, or with no input for kIdleSeconds; its world stands
//                                  still, so the caller can show the last view again (idle())
//   otherwise                      maxFps (--max-fps; by default 60 when vsync does not hold, no limit
//                                  when it does: then the swap itself waits for the display)
//
// Vsync holds when the frames, swap included, take the loop close to the display's period on their
// own. The waits run to deadlines one period apart, so a frame that takes part of its period is
// followed by the rest of it; a late frame starts the count again rather than hurrying the next.
#include <array>
#include <cstddef>

namespace rx::app {

class FramePacer {
 public:
  static constexpr double kMinimizedPeriod = 0.1;   // seconds
  static constexpr double kBackgroundPeriod = 0.2;  // seconds
  static constexpr double kIdleSeconds = 1.0;
  static constexpr int kDefaultFps = 60;

  struct Settings {
    int maxFps = -1;  // -1: kDefaultFps unless vsync holds; 0: no limit
    bool vsyncRequested = false;
    int refreshRate = 60;  // Hz
  };
  // What the loop knows once a frame is done.
  struct Frame {
    double busySeconds = 0.0;  // the frame's own work, from its input to its swap
    bool minimized = false;
    bool focused = true;
    bool paused = false;  // the game's time stands still
    bool input = false;   // the player did something during the frame
  };

  explicit FramePacer(Settings settings) : settings_(settings) {}

  // Seconds to wait after `frame`, which ended at `now` (seconds on a steady clock), before the next.
  double WaitAfter(const Frame& frame, double now);
  // The period the last WaitAfter kept to, in seconds (0: none).
  double period() const { return period_; }
  bool vsyncHolds() const { return vsyncHolds_; }
  // Whether the last frame found the game paused and left alone (the background rate): its world
  // stands still, so the last view can be shown again.
  bool idle() const { return idle_; }

 private:
  Settings settings_;
  std::array<double, 16> busy_{};  // the last frames' busy times, a ring
  size_t busyCount_ = 0;
  bool vsyncHolds_ = false;
  double deadline_ = -1.0;
  double lastInput_ = 0.0;
  bool started_ = false;
  double period_ = 0.0;
  bool idle_ = false;
};

}  // namespace rx::app
