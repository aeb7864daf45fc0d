#pragma once
// Keeps the driving screen out of a pop-up's way: while any of `popUps` is up (its canvas shown and,
// for a pop-up group that dims the screen, its backdrop on), the canvases in
// `covered` (the controls and the read-outs, each a canvas nested in its own panel) are switched off,
// and once none is, back on. Only the nested canvases are touched, so the panels' own canvases stay
// as the level controller sets them, and the components on the covered objects (the timer among
// them) keep running.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class Canvas;

class HudCover : public Behaviour {
 public:
  std::vector<Ref<Canvas>> popUps;
  std::vector<Ref<Canvas>> covered;

  void LateUpdate() override;

  // True while one of the pop-ups is up.
  bool popUpShown() const;
};

}  // namespace rx
