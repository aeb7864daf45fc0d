#include "level/DriverAids.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "effects/PointerHandler.h"
#include "level/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailTrain.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"
#include "state/LevelManager.h"
#include "train/TrainMovementScript.h"

namespace rx {
namespace {

// The frame length the stop table is first run for (the game's usual 60 frames a second).
constexpr float kWarmFrame = 1.0f / 60.0f;
// How many frames a run of the brake rules ahead serves: under the brake, and on a grade.
constexpr int kExactEveryBraking = 30;
constexpr int kExactEveryOnGrade = 12;
// Below this forecast (units) the train is as good as standing: no marker.
constexpr double kMarkerFrom = 0.5;
// A ghost car fades in over this much track once clear of the player's train (units).
constexpr float kGhostFade = 6.0f;
// Beyond this (units) a ghost car is out of sight in the fog anyway: not placed.
constexpr float kGhostSight = 900.0f;

const Vec4 kAhead{0.26f, 0.86f, 0.42f, 1.0f};
const Vec4 kBehind{1.0f, 0.45f, 0.35f, 1.0f};

void SetText(Text* t, const std::string& value) {
  if (!t) return;
  t->text = value;
  t->SetEnabled(!value.empty());
}

void Show(GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

bool DriverAids::StopMarkerWanted(int level) {
  if (PlayerPrefs::HasKey(kStopMarkerKey)) return PlayerPrefs::GetInt(kStopMarkerKey) != 0;
  return level >= 1 && level <= kStopMarkerLevels;
}

bool DriverAids::GhostWanted() { return PlayerPrefs::GetInt(kGhostTrainKey, 1) != 0; }

void DriverAids::OnPlayerTrainSpawned(GameObject& train, GameObject* engine) {
  train_ = train.GetComponent<TrainMovementScript>();
  rails_ = train.GetComponent<RailTrain>();
  if (engine) {
    if (const auto* box = engine->GetComponent<BoxCollider>()) {
      noseOffset_ = box->center.z + box->size.z * 0.5f;
      engineLength_ = box->size.z;
    }
  }
  carOffsets_.clear();
  if (RailTrain* rails = rails_) {
    float rear = 0.0f;
    for (const RailTrain::BodyEntry& e : rails->entries()) {
      if (e.radius == 0.0f) carOffsets_.push_back(e.offset);
      rear = std::min(rear, e.offset);
    }
    tailOffset_ = rear - rails->bufferMargin;
  }
}

void DriverAids::Start() {
  stopMarkerOn = StopMarkerWanted(levelNumber);
  ghostOn = GhostWanted();
  for (size_t i = 0; i < pieceStarts.size(); ++i) {
    if (GameObject* go = GameObject::Find("Rail_" + std::to_string(i + 1))) {
      if (const auto* seg = go->GetComponent<RailSegment>()) segmentStarts_[seg] = pieceStarts[i];
    }
  }
  if (ghostOn) best = GhostRun::Load(levelNumber);
  if (stopMarkerOn && train_) prediction_.Warm(*train_, kWarmFrame);
  // The route progress bar is built after the aids and carries their tick.
  if (!stopTick) {
    if (GameObject* go = GameObject::Find(kStopTickName)) stopTick = go->GetComponent<Image>();
  }
  Show(stopMarker, false);
  if (Image* tick = stopTick) tick->SetEnabled(false);
  Show(ghostTrain, false);
  Show(gapPanel, false);
}

void DriverAids::LateUpdate() {
  measured_ = MeasureTrain();
  if (measured_) ShowAhead();
  ShowStopMarker();
  RunClock();
  ShowGhost();
}

bool DriverAids::MeasureTrain() {
  RailTrain* rails = rails_;
  if (!rails || !train_ || !rails->isPlaced()) return false;
  const auto found = segmentStarts_.find(rails->SegmentAt(0.0f));
  if (found == segmentStarts_.end()) return false;
  engineDistance = found->second + static_cast<float>(rails->DistanceOnSegmentAt(0.0f));
  noseDistance = engineDistance + noseOffset_;
  return true;
}

int DriverAids::NextZone() const {
  if (const LevelManager* level = LevelManager::Instance()) {
    const auto& stations = level->_stationCharacterInfo;
    for (size_t i = 0; i < stations.size(); ++i) {
      const GameObject* point = stations[i]._StationStopPoint;
      if (point && point->activeSelf()) return static_cast<int>(i);
    }
    return -1;
  }
  const GamePlayManager* gpm = GamePlayManager::Instance();
  return gpm ? gpm->_iCurrentStationIndex : 0;
}

void DriverAids::ShowAhead() {
  figures = ahead.At(noseDistance, engineLength_, NextZone());
  // The lines are written again only when what they show changes (whole metres).
  const long limitKey = figures.hasLimit ? figures.limit * 1000000L + AheadInfo::Metres(figures.limitIn) : -1;
  if (limitKey != shownLimit_) {
    shownLimit_ = limitKey;
    SetText(limitText, AheadInfo::LimitText(figures));
    Show(limitRow, figures.hasLimit);
  }
  const float stationFigure = figures.inZone || figures.pastZone ? figures.zoneLeft : figures.stationIn;
  const long stationKey = !figures.hasStation ? -1
                          : (figures.inZone ? 1L : figures.pastZone ? 2L : 3L) * 100000000L +
                                figures.station * 1000000L + AheadInfo::Metres(std::fabs(stationFigure));
  if (stationKey != shownStation_) {
    shownStation_ = stationKey;
    SetText(stationText, AheadInfo::StationText(figures));
    Show(stationRow, figures.hasStation);
  }
  Show(aheadPanel, figures.hasLimit || figures.hasStation);
}

void DriverAids::ShowStopMarker() {
  bool visible = false;
  const float frame = Time::deltaTime();
  if (stopMarkerOn && train_ && GlobalVariables::mGameState == eGAME_STATE::GamePlay && frame > 0.0f && measured_) {
    Forecast(frame);
    visible = forecast.valid && forecast.distance > kMarkerFrom;
  } else {
    forecast = {};
    exactFor_ = ExactFor::None;
  }
  Show(stopMarker, visible && routePose);
  if (Image* tick = stopTick) tick->SetEnabled(visible);
  if (!visible) return;

  const float restNose = noseDistance + static_cast<float>(forecast.distance);
  if (GameObject* marker = stopMarker; marker && routePose) {
    const RailPose pose = routePose(restNose);
    marker->transform()->SetPositionAndRotation(pose.position, pose.rotation);
    const bool inZone = ahead.At(restNose, engineLength_, NextZone()).inZone;
    Show(stopMarkerInside, inZone);
    Show(stopMarkerOutside, !inZone);
  }
  PlaceTick(static_cast<float>(forecast.distance));
}

void DriverAids::Forecast(float frame) {
  // Under a held brake the rules run ahead are exact, so the rest point stays where they put it: run
  // them again only now and then. Off the brake on level track the table answers every frame; on a
  // grade the rules run a few times a second and the stop keeps its distance ahead in between.
  if (train_->getBreak()) {
    if (exactFor_ != ExactFor::Braking || ++sinceExact_ >= kExactEveryBraking) {
      forecast = prediction_.Predict(*train_, frame);
      restAt_ = engineDistance + forecast.distance;
      exactFor_ = ExactFor::Braking;
      sinceExact_ = 0;
    } else {
      forecast.distance = std::max(0.0, restAt_ - engineDistance);
    }
    return;
  }
  forecast = prediction_.PredictOnLevel(*train_, frame);
  if (forecast.valid) {
    exactFor_ = ExactFor::None;
    return;
  }
  if (exactFor_ != ExactFor::Grade || ++sinceExact_ >= kExactEveryOnGrade) {
    forecast = prediction_.Predict(*train_, frame);
    lastForecast_ = forecast;
    exactFor_ = ExactFor::Grade;
    sinceExact_ = 0;
  } else {
    forecast = lastForecast_;
  }
}

void DriverAids::PlaceTick(float distanceAhead) {
  Image* tick = stopTick;
  const PointerHandler* pointer = PointerHandler::Instance();
  if (!tick || !pointer || !(pointer->totalDistance > 0.0f)) return;
  const float progress = std::clamp(pointer->playerProgress + distanceAhead / pointer->totalDistance, 0.0f, 1.0f);
  const Vec3 at = pointer->_pointerInitialPos + pointer->_diffPointer + Vec3(0.0f, progress * pointer->pointerToTravel, 0.0f);
  if (RectTransform* rect = tick->GetComponent<RectTransform>()) rect->SetAnchoredPosition(Vec2(at));
}

void DriverAids::RunClock() {
  const eGAME_STATE state = GlobalVariables::mGameState;
  if (finished_ || !train_) return;
  if (!running_) {
    // The run gets under way when the doors close at the start station.
    if (state != eGAME_STATE::GamePlay || !measured_) return;
    running_ = true;
    runSeconds = 0.0f;
    nextSample_ = GhostRun::kSampleSeconds;
    lastDistance_ = engineDistance;
    recording.Add(engineDistance);
    return;
  }
  const float previous = runSeconds;
  runSeconds += Time::deltaTime();
  const float distance = measured_ ? engineDistance : lastDistance_;
  // Samples at their exact times, between this frame's position and the last one's.
  while (nextSample_ <= runSeconds) {
    const float span = runSeconds - previous;
    const float f = span > 0.0f ? (nextSample_ - previous) / span : 1.0f;
    recording.Add(lastDistance_ + (distance - lastDistance_) * f);
    nextSample_ += GhostRun::kSampleSeconds;
  }
  lastDistance_ = distance;

  if (state == eGAME_STATE::LevelComplete) {
    finished_ = true;
    GhostRun::SaveIfBetter(levelNumber, recording);
  } else if (state == eGAME_STATE::LevelFailed) {
    finished_ = true;
  }
}

void DriverAids::ShowGhost() {
  const bool visible = ghostOn && best && running_ && !finished_ && routePose;
  Show(ghostTrain, visible);
  gap.reset();
  if (visible) {
    ghostDistance = best->DistanceAt(runSeconds);
    const float front = engineDistance + noseOffset_;
    const float rear = engineDistance + tailOffset_;
    for (size_t i = 0; i < ghostCars.size() && i < carOffsets_.size(); ++i) {
      const GhostCar& g = ghostCars[i];
      Transform* car = g.car;
      if (!car) continue;
      const float at = ghostDistance + carOffsets_[i];
      // Clear of the player's train by a few metres: fully seen; overlapping it or out of sight: gone.
      const float clear = std::max(at - g.halfLength - front, rear - (at + g.halfLength));
      const float alpha = clear > kGhostSight ? 0.0f : ghostAlpha * std::clamp(clear / kGhostFade, 0.0f, 1.0f);
      Show(car->gameObject(), alpha > 0.0f);
      if (!(alpha > 0.0f)) continue;
      if (Material* m = g.material.get()) m->color.a = alpha;
      const RailPose pose = routePose(at);
      car->SetPositionAndRotation(pose.position, pose.rotation);
    }
    const float reached = best->TimeAt(engineDistance);
    if (reached >= 0.0f) gap = runSeconds - reached;
  }
  Show(gapPanel, gap.has_value());
  if (Text* t = gapText; t && gap) {
    const long tenths = std::lround(*gap * 10.0f);
    if (tenths != shownGap_) {
      shownGap_ = tenths;
      t->text = fmt::format("Ghost {:+.1f} s", static_cast<double>(tenths) / 10.0);
      t->color = tenths > 0 ? kBehind : kAhead;
    }
  }
}

}  // namespace rx
