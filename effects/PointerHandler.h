#pragma once
// The route progress pointer on the HUD: a bar along which a marker climbs as the player's train
// advances from where tracking started towards the end of its route, and in a race a second marker for
// the computer's train. The spawner hands it the player's train (PlayerTrainListener); in single-player
// mode tracking starts then, in a race when the race manager has created the computer's train and set
// _opponent. The level controller moves the markers once a frame (UpdateToProcess), except in the
// endless mode.
//
// Progress is measured along each train's route (routePlayer, routeOpponent: the lines laid by the
// scene), so a marker never runs backwards while its train drives forwards, on a curve or a climb
// alike; a train backing up lowers its marker again. Without a route the world z distance is used.
// Progress is 0 at the start and 1 (the full bar, never beyond) at the end point (finalPosition,
// finalPositionOpp).
//
// The marker positions are anchored positions (canvas units): start + _diffPointer + (0, progress ×
// pointerToTravel, 0).
#include "effects/RoutePath.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "train/PlayerTrainListener.h"

namespace rx {

class Image;
class Transform;

class PointerHandler : public PlayerTrainListener {
 public:
  // ---- Scene content ----
  // The end of the route for the player's and for the opponent's train.
  Ref<Transform> finalPosition;
  Ref<Transform> finalPositionOpp;
  // The two markers.
  Ref<Image> _pointerPlayer;
  Ref<Image> _pointerOpponent;
  // Length of the bar: how far a marker moves (canvas units) from 0 % to 100 %.
  float pointerToTravel = 0.0f;
  // Added to both markers' positions.
  Vec3 _diffPointer{0.0f};
  // The lines the trains run along; empty: progress along the world z axis.
  RoutePath routePlayer;
  RoutePath routeOpponent;

  // ---- Running values ----
  // The engine objects of the trains whose progress is shown.
  Ref<GameObject> _player;
  Ref<GameObject> _opponent;
  Vec3 startPlayerPosition{0.0f};
  Vec3 startOppPosition{0.0f};
  // Route length from each start to its end point.
  float totalDistance = 0.0f;
  float totalDistanceOpp = 0.0f;
  Vec3 _pointerInitialPos{0.0f};
  Vec3 _pointerOppInitPos{0.0f};
  Vec3 _currentPointerPosition{0.0f};
  Vec3 _currentOppPointPos{0.0f};
  // Progress 0 … 1 of each train, and the opponent's distance from its start along its route.
  float playerProgress = 0.0f;
  float opponentProgress = 0.0f;
  float oppDistanceTravelled = 0.0f;

  // The first one in the scene.
  static PointerHandler* Instance();
  static void ResetStatics() { _instance = {}; }

  // The spawner's train: its engine is the player's marker's train; single-player mode starts at once.
  void OnPlayerTrainSpawned(GameObject& train, GameObject* engine) override;

  // Starts tracking from where the trains stand now.
  void StartToProcess();
  // Moves the markers; nothing before tracking has started.
  void UpdateToProcess();

 private:
  // Distance along `route` (or along z) of `p`, with the search hint of that train.
  float Along(const RoutePath& route, const Vec3& p, size_t& hint) const;
  static float Progress(float travelled, float total);

  bool tracking_ = false;
  size_t playerHint_ = RoutePath::kNoHint;
  size_t oppHint_ = RoutePath::kNoHint;
  float playerStart_ = 0.0f;
  float oppStart_ = 0.0f;

  static inline InstanceCache<PointerHandler> _instance;
};

}  // namespace rx
