#pragma once
// Audio coaching, for a player who cannot see the HUD well (stored setting "AudioCoaching": 1 on;
// absent or 0 off, when the component switches itself off at Start). While the level is driven:
//  - approaching the next platform zone, a soft tick that quickens as the zone nears: from kTickReach
//    units out, TickInterval(gap) seconds apart, down to kFastestTick at the zone's edge;
//  - inside the zone, the moment the engine's collider overlaps the station's stop volume (when the
//    station trigger counts the train in), a different tone, kZoneInterval apart, until the train
//    stands;
//  - a speed limit ahead other than the one in force: one earcon as its volume comes within
//    kLimitNotice units, falling for a lower limit, rising for a higher one.
// So the driver brakes as the ticks quicken and holds the brake once the tone changes.
//
// Distances are gaps between boxes measured along the zone's (or limit volume's) own axes: on the
// straight a platform lies on that is the distance along the track; on a curve before it, a little
// less. The zones are the enabled StationStop volumes (a served or passed station switches its own
// off); the limits, the enabled SpeedLimiter volumes ahead of the engine in its direction of travel.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class AudioSource;
class BoxCollider;
class TriggerPropertiesForTrain;

class AudioCoach : public Behaviour {
 public:
  static constexpr std::string_view kSettingKey = "AudioCoaching";
  static constexpr float kTickReach = 400.0f;   // units from the zone where the ticks begin
  static constexpr float kSlowestTick = 1.2f;   // seconds between ticks at kTickReach
  static constexpr float kFastestTick = 0.12f;  // seconds between ticks at the zone's edge
  static constexpr float kZoneInterval = 0.5f;  // seconds between the in-zone tones
  static constexpr float kLimitNotice = 300.0f; // units ahead at which a limit is announced

  enum class Cue { Tick, Zone, LimitDown, LimitUp };

  // The engine's collider; unset: the player's train's engine collider.
  Ref<BoxCollider> engine;
  // Plays the cues; unset: one on this object (added at Start when there is none).
  Ref<AudioSource> source;

  static bool Setting();
  // Seconds between ticks at `gap` units from the zone; none beyond kTickReach. Linear in the gap,
  // so the quickening itself tells how fast the zone comes nearer.
  static std::optional<float> TickInterval(float gap);
  // The gap between box `a` and box `b`, measured along `a`'s axes (0 when they overlap).
  static float Gap(const BoxCollider& a, const BoxCollider& b);

  void Start() override;
  void Update() override;

  // How many of `cue` have played, and the last cue played (none before the first).
  int count(Cue cue) const { return counts_[static_cast<size_t>(cue)]; }
  std::optional<Cue> lastCue() const { return last_; }

 private:
  struct Limit {
    Ref<TriggerPropertiesForTrain> volume;
    Ref<BoxCollider> box;
    bool announced = false;
  };

  void FindVolumes();
  BoxCollider* Engine();
  void Play(Cue cue);

  std::vector<Ref<BoxCollider>> zones_;
  std::vector<Limit> limits_;
  float sinceCue_ = 0.0f;  // seconds since the last tick or zone tone
  std::array<int, 4> counts_{};
  std::optional<Cue> last_;
};

}  // namespace rx
