#pragma once
// The endless track: a fixed set of sections (PatternScript), of which only three are in place at a
// time: the one behind the train (previous), the one under it (current) and the one ahead (next).
// When the train passes a section's chaining volume (PatternController) the next section is chosen,
// at random or in order, moved so that it joins the end of the section under the train, and reset so
// that its switches, signals, crossings, station and passengers work again. The other sections wait
// out of sight at kParkedPosition.
//
// Every section's sky (skyboxes) and light rig (lights) sit at its id; the boundary volume at the
// start of each section (ValueHandler) switches to those of the section being entered.
//
// Coordinates stay small however long the run: whenever a section is chained while the section under
// the train lies more than recentreDistance from the world origin, the whole world (every root object
// but the UI and the parked sections) moves back by that section's horizontal offset, train and camera
// with it, so the section under the train starts at the origin again (WorldRecentre).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/SkyMaterial.h"
#include "state/Enums.h"

namespace rx {

class GameObject;
class PatternScript;

class PatternManager : public Behaviour {
 public:
  // Where sections wait while they are not in place (world units).
  static inline const Vec3 kParkedPosition{5000.0f, 0.0f, 0.0f};
  // The first section of every run.
  static constexpr int kStartPattern = 2;

  // ---- Layout data ----
  ePATTERN_GENERATION PatternsGeneration = ePATTERN_GENERATION::Random;
  // All sections, by section id.
  std::vector<Ref<PatternScript>> Patterns;
  // The sky of each section, by section id.
  std::vector<SkyMaterialPtr> skyboxes;
  // The light rig of each section, by section id; only one is active.
  std::vector<Ref<GameObject>> lights;
  // Whether each section is dark (moonlit: the head lights are wanted), by section id.
  std::vector<bool> darkSections;
  // Weather effects: element 0 and element 1 are used (see RequestToEnableEffect).
  std::vector<Ref<GameObject>> particles;
  // The piece of track the run starts on, before the first section; switched off once the train has
  // left the first section, as nothing comes back to it.
  Ref<GameObject> startTrack;
  // How far (world units, horizontally) the section under the train may lie from the world origin
  // before the world is moved back.
  float recentreDistance = 2000.0f;

  // ---- The chain ----
  int nextPatternId = 0;      // the section ahead of the train
  int currentPatternId = 0;   // the section under the train (0 at start)
  int previousPatternId = 0;  // the section behind the train
  int startPatternID = 0;     // the first section; 2 once started
  int randonNum = 0;          // the last random draw
  int LapCount = 0;           // wrap-arounds in queue order

  // The pattern manager of the loaded scene, looked up again once the cached one has gone.
  static PatternManager* Instance();
  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() { _instance = {}; }

  // Sky and lights of the first section, every other section parked out of sight, and the first
  // section's chaining volume armed (unless the level runs its tutorial).
  void Start() override;

  // The train has passed the chaining volume of the section ahead: that section is now the one under
  // the train, and a new one is placed at its end and reset.
  void SetToNextPattern();
  // Puts the section nextPatternId back to its built state (PatternScript::ResetToInitialState).
  void OnRequestToResetTrack();
  // Weather of `_currentPattern`: every effect off, then, with a chance of 49 in 100 and never inside
  // a tunnel, rain or snow by the section (sections 0, 1 and 3: element 1; section 2: element 0).
  void RequestToEnableEffect(int _currentPattern, bool isTunnelEnter);

  // The sky and light rig of section `id` (used by the boundary volume's level-controller call).
  void ShowSkyAndLights(int id);
  // Whether the section whose sky and lights show is a dark one.
  bool ShownSectionIsDark() const;
  // Section `id`, or null when there is none.
  PatternScript* PatternAt(int id) const;

  // Sections chained so far this run, and times the world was moved back.
  int sectionsPlaced() const { return sectionsPlaced_; }
  int recentreCount() const { return recentreCount_; }

 private:
  // Puts section `id`'s origin at the head of section `at` and arms its chaining volume.
  void JoinAfter(int id, int at);
  // Moves the world back when the section under the train has strayed too far from the origin.
  void RecentreIfFar();

  // The sections in place: the last kInPlace placed, oldest first.
  static constexpr size_t kInPlace = 3;
  std::vector<int> inPlace_;
  int sectionsPlaced_ = 0;
  int recentreCount_ = 0;
  int shown_ = -1;  // the section whose sky and lights show

  static inline InstanceCache<PatternManager> _instance;
};

}  // namespace rx
