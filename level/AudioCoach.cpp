/*
 * Turns the train's distance to platform zones and speed limits into sound. Start reads the stored
 * setting and gathers the trigger volumes once; Update then measures box gaps to the engine's
 * collider each frame of play and hands cues to Play. Ticks and zone tones share one timer,
 * sinceCue_, while a limit cue depends only on its own announced flag, so it can sound in the same
 * frame as a tick.
 */
#include "level/AudioCoach.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "level/LevelEnabler.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/PlayerPrefs.h"
#include "state/GlobalVariables.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainMovementScript.h"
#include "train/TriggerPropertiesForTrain.h"

namespace rx {
namespace {

// The cues' clip names (scenes/GameClips.h registers their recipes).
constexpr std::array<const char*, 4> kClips{"CoachTick", "CoachZone", "CoachLimitDown", "CoachLimitUp"};
constexpr float kCueVolume = 0.8f;

// A box in world space: centre, unit axes and half extents.
struct WorldBox {
  Vec3 centre;
  std::array<Vec3, 3> axis;
  Vec3 half;
};

WorldBox BoxOf(const BoxCollider& box) {
  const Mat4& m = box.transform()->localToWorldMatrix();
  WorldBox w;
  w.centre = Vec3(m * Vec4(box.center, 1.0f));
  for (int i = 0; i < 3; ++i) {
    const Vec3 column(m[i]);
    const float scale = glm::length(column);
    // A side scaled to nearly nothing gets a zero axis instead of a division by zero; Gap then
    // finds no separation along it.
    w.axis[static_cast<size_t>(i)] = scale > 1e-6f ? column / scale : Vec3(0.0f);
    w.half[i] = 0.5f * box.size[i] * scale;
  }
  return w;
}

bool Live(const BoxCollider* box) { return box && box->isRegistered(); }

}  // namespace

bool AudioCoach::Setting() { return PlayerPrefs::GetInt(kSettingKey, 0) == 1; }

std::optional<float> AudioCoach::TickInterval(float gap) {
  if (gap > kTickReach) return std::nullopt;
  // Overlap counts as gap 0. A gap of 200 gives t = 0.5 and so 0.12 + 1.08 * 0.5 = 0.66 s.
  const float t = std::max(0.0f, gap) / kTickReach;
  return kFastestTick + (kSlowestTick - kFastestTick) * t;
}

// Not symmetric: only `a`'s axes are tested, so callers pass the zone or limit volume first.
float AudioCoach::Gap(const BoxCollider& a, const BoxCollider& b) {
  const WorldBox wa = BoxOf(a), wb = BoxOf(b);
  const Vec3 offset = wb.centre - wa.centre;
  float squared = 0.0f;
  for (size_t i = 0; i < 3; ++i) {
    const Vec3& axis = wa.axis[i];
    float reach = wa.half[static_cast<int>(i)];
    // Adds `b`'s half extents as projected on this axis. With centres 10 apart and half extents 3
    // and 2, the gap is 5.
    for (size_t j = 0; j < 3; ++j) reach += std::fabs(glm::dot(axis, wb.axis[j])) * wb.half[static_cast<int>(j)];
    const float gap = std::max(0.0f, std::fabs(glm::dot(offset, axis)) - reach);
    squared += gap * gap;
  }
  return std::sqrt(squared);
}

void AudioCoach::Start() {
  if (!Setting()) {
    SetEnabled(false);
    return;
  }
  if (!source) {
    source = GetComponent<AudioSource>();
    if (!source) source = gameObject()->AddComponent<AudioSource>();
    // A source assigned beforehand skips this block and keeps its own playOnAwake.
    source->playOnAwake = false;
  }
  FindVolumes();
}

void AudioCoach::FindVolumes() {
  // Station and limit volumes are laid out with the level (endless sections move theirs, they are
  // not made anew), so one search at the start finds every one.
  for (TriggerPropertiesForTrain* t : FindObjectsOfType<TriggerPropertiesForTrain>(true)) {
    auto* box = t->GetComponent<BoxCollider>();
    if (!box) continue;
    if (t->mTriggerState == eTRIGGER_STATE::StationStop) zones_.emplace_back(box);
    if (t->mTriggerState == eTRIGGER_STATE::SpeedLimiter) limits_.push_back({t, box, false});
  }
}

BoxCollider* AudioCoach::Engine() {
  // Looked up on demand and retried on each call until found, so the train may appear after Start.
  if (!engine) {
    if (TrainMovementScript* train = TrainMovementScript::Instance()) {
      if (TrainCollisionHandler* handler = train->_scrEngineColliderScript.get()) engine = handler->GetComponent<BoxCollider>();
    }
  }
  return engine.get();
}

void AudioCoach::Play(Cue cue) {
  // The cue's value indexes kClips, so both must keep the same order.
  const size_t i = static_cast<size_t>(cue);
  // Counted even when no source or clip is there to sound it.
  ++counts_[i];
  last_ = cue;
  if (AudioSource* s = source.get()) {
    if (AudioClipPtr clip = AudioClips::Get(kClips[i])) s->PlayOneShot(clip, kCueVolume);
  }
}

void AudioCoach::Update() {
  BoxCollider* nose = Engine();
  if (!nose || GlobalVariables::mGameState != eGAME_STATE::GamePlay) {
    // Outside play the timer is held at zero, so ticks resume only after a full interval.
    sinceCue_ = 0.0f;
    return;
  }
  TrainMovementScript* train = TrainMovementScript::Instance();
  const bool standing = train && train->m_fTrainSpeed < 1.0f;
  sinceCue_ += Time::deltaTime();

  // The nearest platform zone still to be served.
  std::optional<float> nearest;
  for (const Ref<BoxCollider>& zone : zones_) {
    if (!Live(zone.get())) continue;
    const float gap = Gap(*zone, *nose);
    if (!nearest || gap < *nearest) nearest = gap;
  }
  if (nearest) {
    const bool inside = *nearest <= 0.0f;
    const std::optional<float> interval = inside ? std::optional<float>(kZoneInterval) : TickInterval(*nearest);
    // Standing inside the zone silences the tone, but the timer runs on.
    if (interval && !(inside && standing) && sinceCue_ >= *interval) {
      Play(inside ? Cue::Zone : Cue::Tick);
      // Keep the remainder, so the rate holds between frames; never bank more than one cue.
      sinceCue_ = std::min(sinceCue_ - *interval, *interval);
    }
  }

  // Limits ahead, each announced once.
  const Vec3 travel = nose->transform()->forward() * (LevelEnabler::TrainDirection == -1 ? -1.0f : 1.0f);
  const Vec3 at = nose->transform()->position();
  for (Limit& limit : limits_) {
    if (limit.announced || !Live(limit.box.get()) || !limit.volume) continue;
    // A volume level with the engine or behind it is skipped without being marked, so it can still
    // be announced later.
    if (glm::dot(limit.box->transform()->position() - at, travel) <= 0.0f) continue;
    if (Gap(*limit.box, *nose) > kLimitNotice) continue;
    // Set before the comparison below: a limit equal to the one in force is used up silently.
    limit.announced = true;
    const int inForce = train ? train->m_iSpeedLimiterValue : -1;
    const int next = limit.volume->SpeedLimit;
    if (next == inForce) continue;
    // With 60 in force, a 40 ahead plays LimitDown; without a train the cue is LimitDown too.
    Play(train && next > inForce ? Cue::LimitUp : Cue::LimitDown);
  }
}

}  // namespace rx
