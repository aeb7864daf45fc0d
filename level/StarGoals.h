#pragma once
// What each star of the result pop-up asks for: when it starts, writes the level's distance for one,
// two and three stars (LevelData's XP thresholds, shown as distance like the XP itself: "120 Km")
// under the stars. A scene without LevelData leaves the lines empty.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class Text;

class StarGoals : public Behaviour {
 public:
  std::array<Ref<Text>, 3> goals;

  void Start() override;
};

}  // namespace rx
