/*
 * Turns each finished frame into a wait: the median of recent busy times tells whether vsync paces
 * the loop, the window's state picks a period, and a running deadline gives what is left of it.
 */
#include "app/FramePacer.h"

#include <algorithm>

namespace rx::app {

double FramePacer::WaitAfter(const Frame& frame, double now) {
  if (!started_) {
    started_ = true;
    lastInput_ = now;
  }
  if (frame.input) lastInput_ = now;

  busy_[busyCount_ % busy_.size()] = frame.busySeconds;
  ++busyCount_;
  if (settings_.vsyncRequested && busyCount_ >= busy_.size() / 2) {
    std::array<double, 16> sorted = busy_;
    const size_t n = std::min(busyCount_, busy_.size());
    // Until the ring has filled, the slots from n on are still zero and would drag the median
    // down; at 60 Hz it must reach about 11.7 ms.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n / 2), sorted.begin() + static_cast<std::ptrdiff_t>(n));
    const double refresh = 1.0 / static_cast<double>(std::max(settings_.refreshRate, 1));
    vsyncHolds_ = sorted[n / 2] >= refresh * 0.7;
  } else {
    vsyncHolds_ = false;
  }

  double period = 0.0;
  idle_ = !frame.minimized && frame.paused && (!frame.focused || now - lastInput_ >= kIdleSeconds);
  if (frame.minimized) {
    period = kMinimizedPeriod;
  } else if (idle_) {
    period = kBackgroundPeriod;
  } else {
    const int fps = settings_.maxFps >= 0 ? settings_.maxFps : (vsyncHolds_ ? 0 : kDefaultFps);
    if (fps > 0) period = 1.0 / static_cast<double>(fps);
  }
  period_ = period;
  if (period <= 0.0 || deadline_ < 0.0) {
    deadline_ = now;
    return 0.0;
  }
  const double next = deadline_ + period;
  // With the deadline at 2.0 and a period of 0.1, a frame ending at 2.03 waits 0.07; one ending at
  // 2.15 waits nothing.
  if (next <= now) {
    deadline_ = now;
    return 0.0;
  }
  deadline_ = next;
  return next - now;
}

}  // namespace rx::app
