#pragma once
// Size of the drawing surface in pixels. The window backend sets it; headless runs keep 1280 × 720.
namespace rx {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int w, int h) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
  }
  // -1 never sleep (the game keeps the screen on while it runs); 0 or more: the platform default.
  static int sleepTimeout() { return sleepTimeout_; }
  static void SetSleepTimeout(int v) { sleepTimeout_ = v; }

 private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
  static inline int sleepTimeout_ = 0;
};

}  // namespace rx
