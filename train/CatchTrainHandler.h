#pragma once
// The holder of the start station's door buttons, on the "Catch-LeaveTrain" canvas. The station stops
// show, hide and sound the buttons through it (element 0 "DoorOpen", element 1 "DoorClose").
//
// When it starts it boards the start station on its own: the doors open, the waiting passengers walk
// to them, the doors close and play starts 1 s later, without the buttons. Level scenes leave the
// component disabled, so boarding waits for the player's door buttons; enabling it (a scenario, the
// autoplay driver) boards at once. Either way the door buttons work whenever the state is StartStation
// and they are shown.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace rx {

class GameObject;

class CatchTrainHandler : public Behaviour {
 public:
  // Element 0 opens the doors, element 1 closes them; each may carry an AudioSource with its click.
  std::array<Ref<GameObject>, 2> btnDoor{};

  // The one on the loaded scene's station screen (found while disabled too), looked up again once the
  // cached one has gone.
  static CatchTrainHandler* Instance();
  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() { instance_ = {}; }

  void Start() override;

 private:
  static inline InstanceCache<CatchTrainHandler> instance_;
};

}  // namespace rx
