#pragma once
#include <filesystem>

namespace rx {

// The folder that holds the saved progress: $XDG_DATA_HOME/rail-express when that variable is an
// absolute path, else $HOME/.local/share/rail-express. Throws StoreError when neither can be found.
// `--save-dir` replaces it on the command line.
std::filesystem::path DefaultSaveDir();

}  // namespace rx
