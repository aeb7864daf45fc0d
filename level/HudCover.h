#pragma once
// Keeps the driving screen out of a pop-up's way. While any of `popUps` is up (its canvas shown and,
// for a pop-up group that dims the screen, its backdrop on), everything on the `screens` canvases
// (the controls and the HUD, with whatever other parts of the game put on them) is hidden, and once
// none is, it comes back. Each element right under a screen's canvas gets a canvas of its own
// (nested, drawn in place) to hide it by; only what was shown when the pop-up came is shown again,
// so an element its owner keeps hidden stays hidden. The screens' own canvases are left as the level
// controller sets them, and the components on the hidden elements (the timer's among them) keep
// running.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class Canvas;
class GameObject;

class HudCover : public Behaviour {
 public:
  std::vector<Ref<Canvas>> popUps;
  std::vector<Ref<GameObject>> screens;

  void Start() override;
  void LateUpdate() override;

  // True while one of the pop-ups is up.
  bool popUpShown() const;

 private:
  // Gives every element right under a screen's canvas a nested canvas of its own.
  void Wrap();

  bool covering_ = false;
  std::vector<Ref<Canvas>> hidden_;
};

}  // namespace rx
