#pragma once
// One animated element of a page or pop-up: on creation it moves to its hidden place (or makes itself
// transparent), CallStart shows it (slide in, grow, shrink, fade in, move to a point) and Reverse hides
// it again. All settings are set by the scene builder; every tween uses `time`, the show delay `delay`
// (the hide delay `revdelay`), the ease `effectType` and the loop `loopType`.
//
// Positions are the element's local position in its canvas (canvas units); the hidden place is
// `addValue` units off the shown one on creation, and `reverseOffset` units (1 unless set) off after a
// Reverse. ResetToHidden puts an element back where it waited on creation, so a page that opens again
// can slide in again.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace rx {

class Image;
class Text;

class MoveUIBase : public Behaviour {
 public:
  bool xDir = false;
  bool yDir = false;
  // Hidden to the left of (else right of) and above (else below) the shown place.
  bool left = false;
  bool up = false;
  // The show animation also shrinks the element by 0.5.
  bool scale = false;
  // The show animation grows the element from scale _val.
  bool popup = false;
  // Show as soon as the element is created.
  bool directPlay = false;
  bool moveToPos = false;
  Vec3 _pos{0.0f};
  bool alphaFade = false;
  bool IsText = false;
  // 0 means 1 (canvas units).
  int addValue = 0;
  // How far a hide slides the element off its shown place; 0 means 1 (canvas units).
  int reverseOffset = 0;
  // Seconds; 0 means 1.
  float time = 0.0f;
  float delay = 0.0f;
  float revdelay = 0.0f;
  // Alpha a fade-in reaches; 0 means 1.
  float alphaVal = 0.0f;
  // The shown x or y coordinate, or for a pop-up the start scale (set on creation).
  float _val = 0.0f;
  Ease effectType = Ease::Linear;
  LoopType loopType = LoopType::None;
  // A fading text's colour; for an image, its colour at creation.
  Vec4 _textColor{1, 1, 1, 1};

  void Awake() override;

  // Show.
  void CallStart();
  // The slide of the show.
  void Call();
  // Hide.
  void Reverse();
  // Slide in, then hide after time + 1 s.
  void CallWithReverse();
  // Stops the element's tweens and puts it at once where it waited on creation: off its place by
  // addValue, at the scale it was made with, a fading element transparent.
  void ResetToHidden();

  // Fade steps: keep the colour, replace the alpha.
  void TextFade(float alpha);
  void SpriteFade(float alpha);
  void OnTextFadeComplete();
  void OnSpriteFadeComplete();
  void OnTextFadeReverseComplete();
  void OnSpriteFadeReverseComplete();

 private:
  Tween Configure(Tween tween, float startDelay) const;
  float CurrentAlpha() const;

  Vec3 madeScale_{1.0f};
};

}  // namespace rx
