#pragma once
// Screen-fitting arithmetic against the reference screen of 1280 × 800 pixels, with the current
// Screen size W × H. All operations are static; each stores its result in the static fields below, as
// other components read them afterwards.
#include "platform/core/Math.h"
#include "state/Enums.h"

namespace rx {

class Transform;

class ScaleController {
 public:
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 800.0f;

  // Last results.
  static inline Vec4 rect{0.0f};       // x, y, width, height in pixels
  static inline Vec3 guiScale{1.0f};   // the immediate-mode GUI's scale
  static inline float xValue = 0.0f;
  static inline float xDivValue = 0.0f;
  static inline float yDivValue = 0.0f;
  static inline float yValue = 0.0f;

  // A rectangle given on the reference screen, in pixels of the current one.
  static Vec4 scaledRect(float x, float y, float width, float height);
  static Vec4 scaledRect(const Vec4& r) { return scaledRect(r.x, r.y, r.z, r.w); }
  static float scaleWidth(float w);
  static float scaleHeight(float h);
  // The GUI scale (W / 1280, H / 800, 1), stored in guiScale.
  static Vec3 setGUIScale();
  // Sets the scale of `axis` to W / H × multiplier and keeps the other two; returns the scale. Any
  // other axis value leaves the scale as it is.
  static Vec3 setObjectScale(Transform* t, CURRENT_AXIS axis, float multiplier = 1.0f);

  // Button proportions: xValue = bw / bh, xDivValue = bw × min / max, yDivValue = min / xDivValue,
  // yValue = xValue × yDivValue; scaledRected runs the four in that order.
  static void xValueControl(float bw, float bh);
  static void xDivValueControl(float bw, float max, float min);
  static void yDivValueControl(float min, float xDiv);
  static void yValueControl();
  static void scaledRected(float bw, float bh, float max, float min);

  // Back to the process-start values (ResetGameStatics).
  static void ResetStatics();
};

}  // namespace rx
