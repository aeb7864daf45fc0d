#pragma once
// The level scene's small companion of the level controller. Its static fields hold the direction of
// travel that the reverse-gear button, the crash reverse and the speed read-out share with train
// movement. Both are put back to forwards / not-yet-stopped whenever a LevelEnabler is created, so a
// level loaded anew always starts driving forwards.
//
// It also carries the twin button dispatcher, for controls the scene binds to it (the tutorial-complete
// panel's "tutorialContinue" among them): the level controller's rows without the door, "Light" and
// "ReverseBtn" buttons and without adverts. Its table lists its own rows, then the rows it has action
// for action in common with the level controller's (ButtonDispatch.h).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class LevelEnabler : public Behaviour {
 public:
  // The component of the loaded level scene, set when it is created.
  static inline Ref<LevelEnabler> mee;
  // 1 forwards, -1 backwards.
  static inline int TrainDirection = 1;
  // Set once the backward-running train has come to rest; train movement then caps reversing.
  static inline bool ReverseDone = false;
  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() {
    mee = nullptr;
    TrainDirection = 1;
    ReverseDone = false;
  }

  void Awake() override;
  void Start() override;

  // The pressed control's object name, handled by the level state.
  void OnButtonClick(const std::string& name);
  // The share pop-up's automatic share: closes the pop-up as its share button does.
  void AutoShare();
};

}  // namespace rx
