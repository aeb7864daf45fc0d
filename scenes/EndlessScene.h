#pragma once
// The endless mode's scene "FreeMode-Unlimited", built from data/endless/ (EndlessTrack.h).
//
// The scene holds, in creation order: the in-level UI (its countdown is the track's legSeconds), the
// sound controller, one sky and light rig per section ("PatternLights_<id>", with the section's fog
// and ambient light), the opening viewpoints and the main camera, the start track "StartTrack" (a
// short line from a buffer stop past the start platform, where the run begins), the sections
// "Pattern_<id>" (each a track world with its PatternScript, the boundary volume "SectionStart" with
// its ValueHandler, the chaining volume "NextPattern" with its PatternController, and "Head" and
// "Tail"), the "PatternManager", the route records ("LevelManager" with the start platform's
// passengers, a "LevelData" without stops or targets), and the level's run (LevelBuilder's BuildLevelRun).
//
// Section 2 is placed at the start track's end; the others wait at PatternManager::kParkedPosition.
// Whatever way the scene is entered, it plays the endless mode: the builder sets the three mode flags
// to say so (and logs when the way in had left them otherwise).
#include <string>
#include <vector>

namespace rx {

struct EndlessTrackDef;
struct TrainCatalog;

inline constexpr const char* kEndlessSceneName = "FreeMode-Unlimited";

// Builds a valid endless track into the scene being built (inside a build scope).
void BuildEndlessScene(const EndlessTrackDef& track, const TrainCatalog& trains);

// The builder of "FreeMode-Unlimited": loads and checks the track, then builds it or, for bad content,
// the error page. False when the track was not built.
bool BuildEndless();

// What the last BuildEndless call met: its content errors (empty when the track was built).
const std::vector<std::string>& LastEndlessBuildErrors();

// Registers "FreeMode-Unlimited".
void RegisterEndlessScene();

}  // namespace rx
