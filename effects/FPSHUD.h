#pragma once
// A frame-rate probe: counts frames and sums 1 / frame time (real time, so a paused game at time
// scale 0 is still measured) and, every `updateInterval` seconds, takes the mean as `fps`. With `label`
// set it writes "FPS n" there. With `followSetting` the label shows only while the stored setting
// "ShowFps" is 1 (looked at when the probe starts and at every read-out, so the settings page's switch
// takes effect within one interval); without, it always shows (--fps).
#include "platform/core/Component.h"

namespace rx {

class Text;

class FPSHUD : public Behaviour {
 public:
  float updateInterval = 0.5f;  // seconds between read-outs
  Text* label = nullptr;        // may stay null: the probe then only measures
  bool followSetting = false;

  static constexpr const char* kShowFpsKey = "ShowFps";  // 0 (or absent) hidden, 1 shown

  void Start() override;
  void Update() override;

  float fps() const { return fps_; }

 private:
  void FollowSetting();
  float accum_ = 0.0f;
  int frames_ = 0;
  float timeleft_ = 0.0f;
  float fps_ = 0.0f;
};

}  // namespace rx
