#pragma once
#include <filesystem>

namespace rx {

// The folder that holds the saved progress: $XDG_DATA_HOME/rail-express when that variable is an
// absolute path, else $HOME/.local/share/rail-express. Throws StoreError when neither can be found.
// `--save-dir` replaces it on the command line.
std::filesystem::path DefaultSaveDir();

// Creates `dir` and every missing folder above it with mode 0700 (saved progress and the log are the
// player's own business); folders that exist already keep their mode. Throws StoreError, naming the
// path, when `dir` is empty, cannot be created or is not a folder.
void MakeSaveFolder(const std::filesystem::path& dir);

}  // namespace rx
