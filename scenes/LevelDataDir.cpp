/*
 * Searches for the content folder afresh on each call, so a changed override or environment
 * variable takes effect with the next path asked for. The override and the variable are used as
 * they stand, without a look for themes.json; just the folders near the running program must hold
 * it to be chosen.
 */
#include "scenes/LevelDataDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rx {

namespace fs = std::filesystem;

namespace {

std::string& Override() {
  static std::string folder;
  return folder;
}

bool HoldsContent(const fs::path& folder) {
  // The error_code overload makes an unreadable path count as no match instead of throwing.
  std::error_code ec;
  return !folder.empty() && fs::is_regular_file(folder / "themes.json", ec);
}

fs::path SourceTreeData() {
#ifdef RX_SOURCE_DIR
  return fs::path(RX_SOURCE_DIR) / "data";
#else
  // This file is scenes/LevelDataDir.cpp of the source tree; the compiler is given its full path.
  return fs::path(__FILE__).parent_path().parent_path() / "data";
#endif
}

}  // namespace

void SetDataDir(const std::string& folder) { Override() = folder; }

std::string DataDir() {
  if (!Override().empty()) return Override();
  if (const char* env = std::getenv("RX_DATA_DIR"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& candidate : {exe.parent_path() / "data", exe.parent_path().parent_path() / "data"}) {
      if (HoldsContent(candidate)) return candidate.string();
    }
  }
  return SourceTreeData().string();
}

// An absolute `relative` replaces the folder altogether, as the path operator defines.
std::string DataPath(const std::string& relative) { return (fs::path(DataDir()) / relative).string(); }

}  // namespace rx
