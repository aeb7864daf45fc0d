#pragma once
// Where the game's content lives: the folder holding levels/, trains.json and themes.json.
//
// Looked for, first match wins (a folder counts when it holds themes.json):
//   1. the folder set with SetDataDir (a program flag, a test);
//   2. the environment variable RX_DATA_DIR;
//   3. "data" next to the running program, or one folder above it (a copied or installed build);
//   4. "data" in the source tree the program was built from (RX_SOURCE_DIR from CMake, else the
//      source tree this file was compiled in), so builds run from their build folder find it.
// When nothing matches, the source tree's folder is returned anyway, and loading then reports the
// missing files by name.
#include <string>

namespace rx {

std::string DataDir();
// DataDir() joined with a relative path ("levels/level01.json").
std::string DataPath(const std::string& relative);
// Overrides the search (empty: search again).
void SetDataDir(const std::string& folder);

}  // namespace rx
