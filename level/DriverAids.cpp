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

// Below this forecast (units) the train is as good as standing: no marker.
constexpr double kMarkerFrom = 0.5;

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
    for (const RailTrain::BodyEntry& e : rails->entries()) {
      if (e.radius == 0.0f) carOffsets_.push_back(e.offset);
    }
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
  const bool measured = MeasureTrain();
  if (measured) ShowAhead();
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
  SetText(limitText, AheadInfo::LimitText(figures));
  SetText(stationText, AheadInfo::StationText(figures));
  Show(aheadPanel, figures.hasLimit || figures.hasStation);
}

void DriverAids::ShowStopMarker() {
  bool visible = false;
  const float frame = Time::deltaTime();
  if (stopMarkerOn && train_ && GlobalVariables::mGameState == eGAME_STATE::GamePlay && frame > 0.0f &&
      MeasureTrain()) {
    forecast = prediction_.Predict(*train_, frame);
    visible = forecast.valid && forecast.distance > kMarkerFrom;
  } else {
    forecast = {};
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
    if (state != eGAME_STATE::GamePlay || !MeasureTrain()) return;
    running_ = true;
    runSeconds = 0.0f;
    nextSample_ = GhostRun::kSampleSeconds;
    lastDistance_ = engineDistance;
    recording.Add(engineDistance);
    return;
  }
  const float previous = runSeconds;
  runSeconds += Time::deltaTime();
  const float distance = MeasureTrain() ? engineDistance : lastDistance_;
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
    for (size_t i = 0; i < ghostCars.size() && i < carOffsets_.size(); ++i) {
      if (Transform* car = ghostCars[i]) {
        const RailPose pose = routePose(ghostDistance + carOffsets_[i]);
        car->SetPositionAndRotation(pose.position, pose.rotation);
      }
    }
    const float reached = best->TimeAt(engineDistance);
    if (reached >= 0.0f) gap = runSeconds - reached;
  }
  Show(gapPanel, gap.has_value());
  if (Text* t = gapText; t && gap) {
    t->text = fmt::format("Ghost {:+.1f} s", *gap);
    t->color = *gap > 0.0f ? kBehind : kAhead;
  }
}

}  // namespace rx
