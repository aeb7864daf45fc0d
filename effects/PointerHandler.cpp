/*
 * Turns the distance each train has covered into a marker height on the progress bar.
 * StartToProcess records the start positions, route lengths and marker origins; UpdateToProcess
 * compares the trains' present positions with them and places the markers. Tracking must start
 * before the markers are moved, because their positions at that moment become the zero of the bar.
 * The opponent's half is skipped while `_opponent` is unset.
 */
#include "effects/PointerHandler.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "state/GlobalVariables.h"
#include "train/TrainMovementScript.h"

namespace rx {
namespace {

// Reads the same coordinate that PlaceMarker writes, anchored position or else local position, so
// start and later positions agree. Depth is dropped.
Vec3 MarkerPosition(Image* marker) {
  if (!marker) return Vec3(0.0f);
  const RectTransform* rect = marker->GetComponent<RectTransform>();
  const Vec2 p = rect ? rect->anchoredPosition() : Vec2(marker->transform()->localPosition());
  return Vec3(p, 0.0f);
}

void PlaceMarker(Image* marker, const Vec3& at) {
  if (!marker) return;
  if (RectTransform* rect = marker->GetComponent<RectTransform>()) {
    rect->SetAnchoredPosition(Vec2(at));
  } else {
    marker->transform()->SetLocalPosition(at);
  }
}

std::string Show(const Vec3& v) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z); }

}  // namespace

PointerHandler* PointerHandler::Instance() { return _instance.Get(); }

void PointerHandler::OnPlayerTrainSpawned(GameObject& /*train*/, GameObject* engine) {
  _player = engine;
  // In a race the computer's train may not exist yet, so the start is left to a later call.
  if (GlobalVariables::isSinglePlayerMode && !GlobalVariables::isMultiPlayerMode) StartToProcess();
}

// `hint` carries the search state from one call to the next, so each train needs its own.
float PointerHandler::Along(const RoutePath& route, const Vec3& p, size_t& hint) const {
  return route.empty() ? p.z : route.DistanceAlong(p, hint);
}

float PointerHandler::Progress(float travelled, float total) {
  // A route whose end is its start has nothing to show.
  if (!(total > 0.0f)) return 0.0f;
  // 150 of 600 units gives 0.25; a train behind its start stays at 0 and one past the end at 1.
  return std::clamp(travelled / total, 0.0f, 1.0f);
}

void PointerHandler::StartToProcess() {
  if (Image* marker = _pointerPlayer) {
    _pointerInitialPos = MarkerPosition(marker);
    Debug::Log("  _pointerInitialPos" + Show(_pointerInitialPos) + "_pointerOppInitPos" + Show(_pointerOppInitPos));
  }
  if (GameObject* player = _player) {
    startPlayerPosition = player->transform()->position();
    playerHint_ = RoutePath::kNoHint;
    playerStart_ = Along(routePlayer, startPlayerPosition, playerHint_);
    if (routePlayer.empty()) {
      totalDistance = finalPosition ? std::fabs(startPlayerPosition.z - finalPosition->position().z) : 0.0f;
    } else {
      // A separate hint, so that looking up the end point does not disturb the one that follows
      // the train.
      size_t hint = RoutePath::kNoHint;
      totalDistance = finalPosition ? Along(routePlayer, finalPosition->position(), hint) - playerStart_ : 0.0f;
    }
    tracking_ = true;
  }
  if (!_opponent) return;

  if (Image* marker = _pointerOpponent) {
    _pointerOppInitPos = MarkerPosition(marker);
    Debug::Log("_pointerInitialPos" + Show(_pointerInitialPos) + "_pointerOppInitPos" + Show(_pointerOppInitPos));
    // In a race both markers start from the same point.
    _pointerInitialPos = _pointerOppInitPos;
  }
  // From now on the opponent's engine is followed.
  if (auto* train = _opponent->GetComponent<TrainMovementScript>()) {
    if (Rigidbody* engine = train->_EngineRigidBody) _opponent = engine->gameObject();
  }
  // Measured after the switch to the engine object, as UpdateToProcess reads that object's
  // position; the train root's position could differ and shift the progress.
  startOppPosition = _opponent->transform()->position();
  oppHint_ = RoutePath::kNoHint;
  oppStart_ = Along(routeOpponent, startOppPosition, oppHint_);
  if (routeOpponent.empty()) {
    totalDistanceOpp = finalPositionOpp ? std::fabs(startOppPosition.z - finalPositionOpp->position().z) : 0.0f;
  } else {
    size_t hint = RoutePath::kNoHint;
    totalDistanceOpp = finalPositionOpp ? Along(routeOpponent, finalPositionOpp->position(), hint) - oppStart_ : 0.0f;
  }
}

void PointerHandler::UpdateToProcess() {
  GameObject* player = _player;
  if (!player || !tracking_) return;
  const Vec3 at = player->transform()->position();
  // Without a route the absolute difference lets a train run towards either end of the z axis;
  // with one the difference is signed, so backing up lowers it.
  const float travelled =
      routePlayer.empty() ? std::fabs(at.z - startPlayerPosition.z) : Along(routePlayer, at, playerHint_) - playerStart_;
  playerProgress = Progress(travelled, totalDistance);
  // Built from the fixed origin every time, so no error adds up. With `pointerToTravel` 400,
  // progress 0.25 puts the marker 100 units above its origin.
  _currentPointerPosition = _pointerInitialPos + _diffPointer + Vec3(0.0f, playerProgress * pointerToTravel, 0.0f);
  PlaceMarker(_pointerPlayer, _currentPointerPosition);

  GameObject* opponent = _opponent;
  if (!opponent) return;
  const Vec3 oppAt = opponent->transform()->position();
  const float d = routeOpponent.empty() ? std::fabs(oppAt.z - startOppPosition.z)
                                        : Along(routeOpponent, oppAt, oppHint_) - oppStart_;
  // Kept unclamped, unlike the progress, so it can exceed the route length.
  oppDistanceTravelled = d;
  opponentProgress = Progress(d, totalDistanceOpp);
  _currentOppPointPos = _pointerOppInitPos + _diffPointer + Vec3(0.0f, opponentProgress * pointerToTravel, 0.0f);
  PlaceMarker(_pointerOpponent, _currentOppPointPos);
}

}  // namespace rx
