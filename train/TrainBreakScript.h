#pragma once
// The brake button and the reverse-gear button: one press-and-release component, told apart by
// isReverse. Holding the brake sets the level controller's brake flag, zeroes the accelerator and plays
// the brake sound; the reverse button flips the direction of travel and brakes while pressed. The same
// component brakes the computer's train in the race (UseAIBreak, PostAIBreak).
//
// Instance() is the first one in scene order; level layouts create the brake button before the
// reverse button, so Instance() is the brake.
#include <array>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace rx {

struct Sprite;

class TrainBreakScript : public Behaviour {
 public:
  // false: the brake button; true: the reverse button.
  bool isReverse = false;
  // The reverse button's look: element 0 while reversing, element 1 while driving forwards.
  std::array<std::shared_ptr<Sprite>, 2> ReverseButtons{};
  // Shown while reversing.
  Ref<GameObject> reverseIndication;
  // Set for kForwardBrakeSeconds after switching back to forwards; meanwhile releasing a button does
  // not clear the brake flags.
  static inline bool waitForbreak = false;

  static constexpr float kForwardBrakeSeconds = 0.5f;

  static TrainBreakScript* Instance();
  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() {
    waitForbreak = false;
    _instance = {};
  }

  void Start() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  void UseBreak();
  void PostBreak();
  // Ends the brake that switching back to forwards applied.
  void pickup();
  void UseAIBreak();
  void PostAIBreak();

 private:
  // Accelerator to 0, brake flag set, brake sound.
  void ApplyBreak();
  void ApplyAIBreak();
  void ShowReverseLook(int index);

  static inline InstanceCache<TrainBreakScript> _instance;
};

}  // namespace rx
