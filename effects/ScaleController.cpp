/*
 * Converts measurements laid out for the reference screen into current ones, multiplying by
 * current size over reference size on each axis separately, so shapes stretch when the proportions
 * differ. The screen size is read on each call, and stored results keep their old values after a
 * resize until the call is repeated.
 */
#include "effects/ScaleController.h"

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"

namespace rx {

namespace {
float W() { return static_cast<float>(Screen::width()); }
float H() { return static_cast<float>(Screen::height()); }
}  // namespace

Vec4 ScaleController::scaledRect(float x, float y, float width, float height) {
  // On a 1920 × 1080 screen, (128, 80, 640, 400) becomes (192, 108, 960, 540).
  rect = Vec4(W() * x / kReferenceWidth, H() * y / kReferenceHeight, W() * width / kReferenceWidth,
              H() * height / kReferenceHeight);
  return rect;
}

float ScaleController::scaleWidth(float w) { return W() * w / kReferenceWidth; }
float ScaleController::scaleHeight(float h) { return H() * h / kReferenceHeight; }

Vec3 ScaleController::setGUIScale() {
  guiScale = Vec3(W() / kReferenceWidth, H() / kReferenceHeight, 1.0f);
  return guiScale;
}

Vec3 ScaleController::setObjectScale(Transform* t, CURRENT_AXIS axis, float multiplier) {
  if (!t) return Vec3(1.0f);
  Vec3 s = t->localScale();
  float value = W() / H() * multiplier;
  switch (axis) {
    case CURRENT_AXIS::X_AXIS: s.x = value; break;
    case CURRENT_AXIS::Y_AXIS: s.y = value; break;
    case CURRENT_AXIS::Z_AXIS: s.z = value; break;
    // Returns before SetLocalScale, so the transform is not written.
    default: return s;
  }
  t->SetLocalScale(s);
  return s;
}

void ScaleController::xValueControl(float bw, float bh) { xValue = bh != 0.0f ? bw / bh : 0.0f; }
void ScaleController::xDivValueControl(float bw, float max, float min) { xDivValue = max != 0.0f ? bw * min / max : 0.0f; }
void ScaleController::yDivValueControl(float min, float xDiv) { yDivValue = xDiv != 0.0f ? min / xDiv : 0.0f; }
void ScaleController::yValueControl() { yValue = xValue * yDivValue; }

// The order matters: yDivValue needs the new xDivValue, and yValue needs both xValue and
// yDivValue. With bw 200, bh 100, max 400 and min 100 they come out as 2, 50, 2 and 4.
void ScaleController::scaledRected(float bw, float bh, float max, float min) {
  xValueControl(bw, bh);
  xDivValueControl(bw, max, min);
  yDivValueControl(min, xDivValue);
  yValueControl();
}

void ScaleController::ResetStatics() {
  rect = Vec4(0.0f);
  guiScale = Vec3(1.0f);
  xValue = xDivValue = yDivValue = yValue = 0.0f;
}

}  // namespace rx
