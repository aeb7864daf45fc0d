#pragma once
// The driver aids of a numbered level, once a frame after every Update:
//  - what lies ahead: the next speed limit with its distance and the next station's platform zone
//    (AheadInfo), from where the engine's nose stands on the route this frame;
//  - the predicted stop: where the train would rest if the brake were held from now on
//    (BrakePrediction: its table on level track, the rules run ahead under the brake and on grades),
//    as a marker across the track (green when the engine would rest in the next
//    platform zone) and a tick on the route progress bar; shown while the train rolls forwards in
//    play, when the "StopMarker" setting asks for it;
//  - the ghost of the best run (GhostRun): the run is recorded from the moment it gets under way and
//    stored when the level is completed faster than the stored one; the stored run drives a
//    see-through train (no collider, no body: it touches nothing and triggers nothing) with the time
//    gap on the HUD, when the "GhostTrain" setting asks for it.
//
// Settings (saved-progress integers): "StopMarker" absent: on in levels 1 to 5 only; 1 on; 0 off.
// "GhostTrain" absent or 1: on; 0: off. Read when the level starts.
//
// Distances along the route come from the rail segment under the engine: piece i of the route is the
// segment object "Rail_<i + 1>", starting pieceStarts[i] along it. On a branch (the way the route does
// not take) the figures hold their last values.
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "level/AheadInfo.h"
#include "level/GhostRun.h"
#include "platform/core/Object.h"
#include "platform/physics/RailSegment.h"
#include "platform/render/Material.h"
#include "train/BrakePrediction.h"
#include "train/PlayerTrainListener.h"

namespace rx {

class Image;
class RailTrain;
class Text;
class Transform;
class TrainMovementScript;

class DriverAids : public PlayerTrainListener {
 public:
  // ---- Scene content ----
  int levelNumber = 0;
  AheadInfo ahead;
  std::vector<float> pieceStarts;
  // The route's rails at a distance along it.
  std::function<RailPose(float)> routePose;
  // The HUD lines and their panels (hidden while they have nothing to say).
  Ref<Text> limitText;
  Ref<Text> stationText;
  Ref<Text> gapText;
  Ref<GameObject> aheadPanel;
  Ref<GameObject> limitRow;
  Ref<GameObject> stationRow;
  Ref<GameObject> gapPanel;
  // The marker across the track, with its two looks (resting outside or inside the platform zone).
  Ref<GameObject> stopMarker;
  Ref<GameObject> stopMarkerOutside;
  Ref<GameObject> stopMarkerInside;
  // The tick on the route progress bar; unset: the object of this name, looked up at Start.
  Ref<Image> stopTick;
  static constexpr const char* kStopTickName = "RouteProgressStopTick";
  // The see-through train: one object per car (engine first), placed from the car's rail offset.
  // Each car has its own material, whose alpha fades the car out while it overlaps the player's
  // train, so that the two never blur into one.
  struct GhostCar {
    Ref<Transform> car;
    MaterialPtr material;
    float halfLength = 0.0f;  // units
  };
  Ref<GameObject> ghostTrain;
  std::vector<GhostCar> ghostCars;
  float ghostAlpha = 0.36f;

  // ---- Settings ----
  static constexpr const char* kStopMarkerKey = "StopMarker";
  static constexpr const char* kGhostTrainKey = "GhostTrain";
  // The stop marker is on by itself in the first levels, where players learn to stop.
  static constexpr int kStopMarkerLevels = 5;
  static bool StopMarkerWanted(int level);
  static bool GhostWanted();

  // ---- Running values ----
  bool stopMarkerOn = false;
  bool ghostOn = false;
  AheadFigures figures;
  BrakeForecast forecast;
  float noseDistance = 0.0f;    // the engine's nose along the route
  float engineDistance = 0.0f;  // the engine's middle (the train's reference point)
  float runSeconds = 0.0f;      // game time since the run got under way
  float ghostDistance = 0.0f;   // the ghost's engine along the route
  std::optional<float> gap;     // seconds the player is behind the ghost (negative: ahead)
  GhostRun recording;           // this run so far
  std::optional<GhostRun> best; // the stored run the ghost drives

  void OnPlayerTrainSpawned(GameObject& train, GameObject* engine) override;
  void Start() override;
  void LateUpdate() override;

 private:
  bool MeasureTrain();
  int NextZone() const;
  void ShowAhead();
  void ShowStopMarker();
  void RunClock();
  void ShowGhost();
  void Forecast(float frame);
  void PlaceTick(float progressAhead);

  Ref<TrainMovementScript> train_;
  Ref<RailTrain> rails_;
  float noseOffset_ = 0.0f;    // engine's middle to its nose
  float tailOffset_ = 0.0f;    // engine's middle to the tail (negative)
  float engineLength_ = 0.0f;  // its collider's length
  std::vector<float> carOffsets_;
  std::unordered_map<const RailSegment*, float> segmentStarts_;
  BrakePrediction prediction_;
  // What the last run of the brake rules ahead was for, how many frames ago, and what it gave.
  enum class ExactFor { None, Braking, Grade };
  ExactFor exactFor_ = ExactFor::None;
  int sinceExact_ = 0;
  double restAt_ = 0.0;  // under the brake: the engine's middle at rest, along the route
  BrakeForecast lastForecast_;
  // What the HUD lines show now (see ShowAhead), and the gap in tenths of a second.
  long shownLimit_ = -2;
  long shownStation_ = -2;
  long shownGap_ = -1000000;
  bool measured_ = false;  // this frame's distances are the train's
  bool running_ = false;
  bool finished_ = false;
  float nextSample_ = 0.0f;
  float lastDistance_ = 0.0f;
};

}  // namespace rx
