#pragma once
// The endless mode's track as data (data/endless/): track.json names the sections in section-id order
// and says how the next one is chosen; each section is a file of the level format's section kind
// (ParseSection in LevelFile.h); themes.json holds the looks the endless sections use beyond the
// game's own themes (the same format as data/themes.json, other names).
//
//   { "generation": "random",        // or "queue": section after section in id order
//     "legSeconds": 150,             // the time to reach the next station, given afresh at each one
//     "sections": ["rain.json", "meadow.json", "snow.json", "night.json", …] }
//
// Section files are named by plain file names in data/endless/ (letters, digits, "-" and "_", then
// ".json"): the list cannot reach a file anywhere else. Everything is read and validated before the
// scene is built, and every problem is reported as "<file>: <path>: <problem>".
#include <optional>
#include <string>
#include <vector>

#include "scenes/LevelFile.h"
#include "scenes/LevelTheme.h"
#include "state/Enums.h"

namespace rx {

struct EndlessTrackDef {
  std::string file;
  ePATTERN_GENERATION generation = ePATTERN_GENERATION::Random;
  int legSeconds = 150;
  std::vector<LevelDef> sections;  // by section id
};

struct EndlessTrackLoad {
  std::optional<EndlessTrackDef> track;  // set only when the list and every section are valid
  std::vector<std::string> errors;
  bool ok() const { return track.has_value(); }
};

// The random choice never moves the section under the train or the one behind it, so it needs a
// third; the weather rule gives sections 0 to 3 their own effects.
inline constexpr size_t kFewestSections = 4;
inline constexpr size_t kMostSections = 32;

// Reads `folder`/track.json and every section it names from `folder`, checked against `rules`
// (whose themes must include the endless themes).
EndlessTrackLoad LoadEndlessTrack(const std::string& folder, const LevelRules& rules);
// The list's text; `file` names it in messages and its sections are read from `folder`.
EndlessTrackLoad ParseEndlessTrack(const std::string& text, const std::string& file, const std::string& folder,
                                   const LevelRules& rules);

// The endless themes (DataPath("endless/themes.json")), read on first use, and every theme a section
// may name: these and the game's own. A name in both files is an error.
const ThemeLoad& EndlessThemes();
const ThemeDef* FindSectionTheme(const std::string& name);
std::vector<std::string> EndlessThemeErrors();

}  // namespace rx
