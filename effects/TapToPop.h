#pragma once
// Pops the targets (ballDestroy) floating in a menu's 3D scene with a tap or a click that no element of
// the page takes: the target scores once (ScoreOnDestroy), bursts (grows and fades over `burstTime`
// seconds, with `popClip`), goes, and floats back `returnTime` seconds later. `total` shows the stored
// "Score" once there is one. Nothing else hears the tap: the page's own elements take theirs first.
// Space or the pad's X pops the next of its own targets (those under its object) still afloat.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rx {

class AudioSource;
class GameObject;
class Text;
class ballDestroy;

class TapToPop : public Behaviour {
 public:
  AudioClipPtr popClip;
  Ref<Text> total;
  float burstTime = 0.15f;
  float returnTime = 12.0f;

  void Start() override;
  void Update() override;
  // Pops `target` when it is afloat (not bursting, not gone); returns whether it scored.
  bool Pop(ballDestroy* target);
  // Pops the first of its own targets still afloat (Space, pad X); false when none is.
  bool PopNext();

 private:
  struct Burst {
    Ref<GameObject> target;
    Vec3 scale;      // as it floated
    Vec4 colour;     // of its material
    float age = 0.0f;
  };
  void ShowTotal();

  std::vector<Burst> bursts_;
  AudioSource* source_ = nullptr;
};

}  // namespace rx
