#pragma once
// The ghost of the player's best run of a level: where the train's engine was along the route, one
// sample every kSampleSeconds of game time from the moment the run got under way (the doors closed at
// the start station) to the last station. The next run of the level replays it as a see-through train
// and shows the time gap between the two.
//
// Kept in the saved progress as one string per level (StoreKey): the samples as whole millimetres,
// written as the change of their change (a train's speed changes slowly, so most samples take one
// byte) in variable-length numbers, in base 64. A five-minute run takes about 4 kB. Only a faster
// finish replaces the stored run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rx {

class GhostRun {
 public:
  static constexpr float kSampleSeconds = 0.1f;

  // Adds the next sample: the engine's distance along the route (units).
  void Add(float distance);
  const std::vector<float>& samples() const { return samples_; }
  bool empty() const { return samples_.empty(); }
  // Seconds from the first sample to the last.
  float duration() const;

  // Where the run was `seconds` after its start (between samples: in a straight line; before the
  // start, its first sample; after the end, its last).
  float DistanceAt(float seconds) const;
  // When the run first reached `distance`, or a negative value when it never did.
  float TimeAt(float distance) const;

  // The stored form, and back (nullopt for text that is not a stored run).
  std::string Encode() const;
  static std::optional<GhostRun> Decode(std::string_view text);

  // The saved-progress key of level `level`'s run: "GhostRun_Level" and the number.
  static std::string StoreKey(int level);
  static std::optional<GhostRun> Load(int level);
  // Stores `run` as level `level`'s ghost when none is stored yet or it finished sooner than the
  // stored one. True when it was stored.
  static bool SaveIfBetter(int level, const GhostRun& run);

 private:
  std::vector<float> samples_;
  std::vector<float> reach_;  // the farthest distance reached by each sample (never decreasing)
};

}  // namespace rx
