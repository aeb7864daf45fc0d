/*
 * Start reads the positions of the path points once and hands them to a tween, so moving a point
 * later does not change the route.
 */
#include "train/PathHandler.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace rx {

void PathHandler::Start() {
  Transform* mover = transformObject;
  if (!mover || path.empty()) return;
  std::vector<Vec3> points;
  points.reserve(path.size());
  for (const Ref<Transform>& p : path) {
    if (Transform* t = p) points.push_back(t->position());
  }
  // The path can hold entries and still yield no point when every reference is empty; front()
  // needs at least one.
  if (points.empty()) return;
  mover->SetPosition(points.front());

  // ONCE and REMOVE leave here, with the mover already placed on the first point.
  if (_tweenEvent != TWEEN_EVENT::ON_COMPLETE && _tweenEvent != TWEEN_EVENT::LOOP) return;
  Tween move = Tween::MovePath(mover->gameObject(), std::move(points), mSpeed);
  move.OrientToPath().LookAhead(kLookAhead).Ease(Ease::Linear).Owner(this);
  if (_tweenEvent == TWEEN_EVENT::LOOP) {
    move.Loop(LoopType::Loop);
  } else {
    move.OnComplete([this] { OnPathComplete(); });
  }
}

void PathHandler::OnPathComplete() { Debug::Log("OnPathComplete"); }

}  // namespace rx
