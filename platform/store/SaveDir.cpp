/*
 * Chooses the folder for saved progress and creates folders on request. DefaultSaveDir only works
 * out a path, from the environment first and the user database last; MakeSaveFolder does the
 * creating. Both report failure by throwing StoreError.
 */
#include "platform/store/SaveDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/store/StoreError.h"

namespace rx {
namespace {

constexpr const char* kGameFolder = "rail-express";

// A home folder for a process started without HOME (a service or a bare `env -i`): the user database.
std::filesystem::path HomeFromPasswd() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives return value 0 with `found` null, so both are tested. pw_dir
  // points into `buffer`; the returned path copies it before the buffer goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::filesystem::path DefaultSaveDir() {
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / kGameFolder;

  std::filesystem::path home;
  const char* homeEnv = std::getenv("HOME");
  if (homeEnv != nullptr && homeEnv[0] == '/') {
    home = homeEnv;
  } else {
    home = HomeFromPasswd();
  }
  if (home.empty()) {
    throw StoreError("cannot find a folder for saved progress: neither XDG_DATA_HOME nor HOME is set; "
                     "pass --save-dir DIR");
  }
  return home / ".local" / "share" / kGameFolder;
}

void MakeSaveFolder(const std::filesystem::path& dir) {
  if (dir.empty()) throw StoreError("the save folder must not be an empty path");
  std::filesystem::path made;
  // For "/a/b" this tries "/", "/a", then "/a/b"; folders already there answer EEXIST and are
  // passed over.
  for (const std::filesystem::path& part : dir) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
    throw StoreError("cannot create the save folder " + dir.string() + ": " + made.string() + ": " +
                     std::strerror(errno));
  }
  std::error_code ec;
  // EEXIST also comes back when a plain file has the name, so the final path is checked here.
  if (!std::filesystem::is_directory(dir, ec)) {
    throw StoreError("the save folder " + dir.string() + " is not a folder");
  }
}

}  // namespace rx
