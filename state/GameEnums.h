#pragma once
// Names of the stored keys that mark the one-off free-coins rewards (each holds "Done" once taken).
#include <string>

namespace rx {

class GameEnums {
 public:
  GameEnums() = delete;

  static inline const std::string FB_Like = "FBlike";
  static inline const std::string Subscribe = "subscribe";
  static inline const std::string Follow = "follow";
};

}  // namespace rx
