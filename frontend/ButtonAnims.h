#pragma once
// A page-animation group on the root of a page or pop-up: its animated elements (every MoveUIBase on
// the object and below it, collected at start) show together (CallAllAnims) and hide together
// (ReverseAll), with an optional dimming backdrop image. A group with `showOnEnable` shows again each
// time its object is enabled after the first time (a page the page switcher brings back): its elements
// jump back to their hidden places and slide in anew.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace rx {

class MoveUIBase;

class ButtonAnims : public Behaviour {
 public:
  std::vector<Ref<MoveUIBase>> _buttons;
  // Show the backdrop _blackTexture (an object with an image) with the group.
  bool blackScreen = false;
  Ref<GameObject> _blackTexture;
  // Play the show animation at start.
  bool mb_IsOnStart = false;
  // Play it again whenever the object is enabled again.
  bool showOnEnable = false;

  void Start() override;
  void OnEnable() override;

  void CallAllAnims();
  void ReverseAll();
  // Every element back to its hidden place at once (MoveUIBase::ResetToHidden).
  void ResetAll();

 private:
  bool started_ = false;
};

}  // namespace rx
