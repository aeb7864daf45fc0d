/*
 * Turns the endless track's list into checked sections, or into a list of errors. The list is
 * checked in full before a section file is opened, and the track is handed over only when the
 * sections are valid too. The endless themes are loaded once, on first use, and are searched
 * before the game's own, so a name clash has to be caught by the separate theme check.
 */
#include "scenes/EndlessTrack.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Debug.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelDataDir.h"
#include "scenes/LevelJson.h"

namespace rx {

namespace {

constexpr int kFewestLegSeconds = 30;
constexpr int kMostLegSeconds = 1200;

// A plain file name: letters, digits, '-' and '_', then ".json"; nothing that names another folder.
bool PlainJsonName(const std::string& name) {
  const std::string ext = ".json";
  // The name ".json" alone is refused, so the shortest that passes is like "a.json". The limit of
  // 64 includes the extension, leaving up to 59 characters for the stem.
  if (name.size() <= ext.size() || name.size() > 64 || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) {
    return false;
  }
  const std::string stem = name.substr(0, name.size() - ext.size());
  // Dots and slashes are not in the set, so "../a.json" and "a.b.json" both fail.
  return std::all_of(stem.begin(), stem.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

}  // namespace

EndlessTrackLoad ParseEndlessTrack(const std::string& text, const std::string& file, const std::string& folder,
                                   const LevelRules& rules) {
  ContentReader r(file);
  EndlessTrackLoad out;
  Json root;
  EndlessTrackDef def;
  def.file = file;
  std::vector<std::string> names;
  if (r.Parse(text, root) && r.ExpectObject(root, "")) {
    r.CheckKeys(root, "", {"generation", "legSeconds", "sections"});
    std::string generation;
    if (r.Read(root, "", "generation", generation)) {
      if (generation == "random") {
        def.generation = ePATTERN_GENERATION::Random;
      } else if (generation == "queue") {
        def.generation = ePATTERN_GENERATION::Queue;
      } else {
        r.Error("generation", "expected \"random\" or \"queue\", found \"" + generation + "\"");
      }
    }
    r.Read(root, "", "legSeconds", def.legSeconds, {kFewestLegSeconds, kMostLegSeconds, "seconds"});
    if (const Json* list = r.Array(root, "", "sections", Need::Required, kMostSections)) {
      // Too few sections does not stop the loop, so bad entries are reported in the same pass.
      if (list->size() < kFewestSections) {
        r.Error("sections", "the endless track needs at least " + FormatNumber(kFewestSections) + " sections, found " +
                                FormatNumber(list->size()));
      }
      for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = ContentReader::Index("sections", i);
        const Json& entry = (*list)[i];
        if (!entry.is_string()) {
          r.Error(path, "expected a file name");
          // Skipping an entry shifts the later ones, but the error just recorded means the
          // shortened list is never used.
          continue;
        }
        const std::string name = entry.get<std::string>();
        if (!PlainJsonName(name)) {
          r.Error(path, "\"" + name + "\" is not a plain file name in the endless folder (letters, digits, - and _, then .json)");
          continue;
        }
        names.push_back(name);
      }
    }
  }
  out.errors = r.errors();
  // Stopping here keeps section ids true: past this point, a name's position in the list is its
  // section's id.
  if (!out.errors.empty()) return out;
  // A file named twice is read twice and becomes two sections. Errors are gathered from all the
  // files, not just the first bad one.
  for (const std::string& name : names) {
    LevelLoad section = LoadSectionFile((std::filesystem::path(folder) / name).string(), rules);
    out.errors.insert(out.errors.end(), section.errors.begin(), section.errors.end());
    if (section.ok()) def.sections.push_back(std::move(*section.level));
  }
  if (out.errors.empty()) out.track = std::move(def);
  return out;
}

EndlessTrackLoad LoadEndlessTrack(const std::string& folder, const LevelRules& rules) {
  const std::string file = (std::filesystem::path(folder) / "track.json").string();
  ContentReader r(file);
  std::string text;
  if (!r.ReadText(text)) return {std::nullopt, r.errors()};
  return ParseEndlessTrack(text, file, folder, rules);
}

const ThemeLoad& EndlessThemes() {
  // The static runs this once, so errors are logged once, yet they stay in the result for
  // EndlessThemeErrors.
  static const ThemeLoad themes = [] {
    ThemeLoad t = LoadThemesFile(DataPath("endless/themes.json"));
    for (const std::string& e : t.errors) Debug::LogError(e);
    return t;
  }();
  return themes;
}

// Returns null when neither set has the name.
const ThemeDef* FindSectionTheme(const std::string& name) {
  if (const ThemeDef* own = EndlessThemes().Find(name)) return own;
  return GameThemes().Find(name);
}

std::vector<std::string> EndlessThemeErrors() {
  std::vector<std::string> errors = EndlessThemes().errors;
  for (const std::string& name : EndlessThemes().Names()) {
    // A shared name would make FindSectionTheme pick the endless theme and hide the game's, so it
    // is reported as an error.
    if (GameThemes().Find(name)) {
      errors.push_back(DataPath("endless/themes.json") + ": " + name + ": the theme \"" + name +
                       "\" is also one of the game's themes (data/themes.json); give it another name");
    }
  }
  return errors;
}

}  // namespace rx
