/*
 * Stores an element's anchored position in its Transform's local x and y, so the two cannot drift
 * apart.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"

namespace rx {

Vec2 RectTransform::anchoredPosition() const {
  const Vec3& p = transform()->localPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  const Vec3& old = transform()->localPosition();
  // Local z is carried over because a Vec2 has none.
  transform()->SetLocalPosition({p.x, p.y, old.z});
}

void RectTransform::Place(const UiPlace& place) {
  anchorMin = place.anchorMin;
  anchorMax = place.anchorMax;
  pivot = place.pivot;
  sizeDelta = place.size;
  SetAnchoredPosition(place.position);
}

}  // namespace rx
