#include "frontend/MoveUIBase.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rx {

void MoveUIBase::Awake() {
  Transform* t = transform();
  madeScale_ = t->localScale();
  if (_val == 0.0f) _val = t->localScale().x - 0.5f;
  if (addValue == 0) addValue = 1;
  if (alphaVal == 0.0f) alphaVal = 1.0f;
  if (time == 0.0f) time = 1.0f;

  Vec3 p = t->localPosition();
  if (xDir) {
    _val = p.x;
    p.x += left ? -static_cast<float>(addValue) : static_cast<float>(addValue);
  }
  if (yDir) {
    _val = p.y;
    p.y += up ? static_cast<float>(addValue) : -static_cast<float>(addValue);
  }
  if (xDir || yDir) t->SetLocalPosition(p);

  if (directPlay) CallStart();

  if (IsText && alphaFade) {
    if (Text* text = GetComponent<Text>()) text->color = Vec4(Vec3(_textColor), 0.0f);
  } else if (Image* image = GetComponent<Image>()) {
    _textColor = image->color;
  }
}

Tween MoveUIBase::Configure(Tween tween, float startDelay) const {
  tween.Delay(startDelay).Ease(effectType).Loop(loopType);
  return tween;
}

float MoveUIBase::CurrentAlpha() const {
  if (IsText) {
    if (const Text* text = GetComponent<Text>()) return text->color.a;
  } else if (const Image* image = GetComponent<Image>()) {
    return image->color.a;
  }
  return 0.0f;
}

void MoveUIBase::CallStart() {
  GameObject* go = gameObject();
  if (popup) {
    const Vec3 s = transform()->localScale();
    Configure(Tween::ScaleFrom(go, Vec3(_val, _val, s.z), time), delay);
  }
  if (scale) Configure(Tween::ScaleAdd(go, Vec3(-0.5f, -0.5f, 0.0f), time), delay);
  if (alphaFade) {
    // Ends 0.1 s before the other tweens of the show.
    const float fadeTime = std::max(0.0f, time - 0.1f);
    Tween fade = Configure(Tween::ValueTo(go, CurrentAlpha(), alphaVal, fadeTime), delay).Owner(this);
    if (IsText) {
      fade.OnUpdate([this](float a) { TextFade(a); }).OnComplete([this] { OnTextFadeComplete(); });
    } else {
      fade.OnUpdate([this](float a) { SpriteFade(a); }).OnComplete([this] { OnSpriteFadeComplete(); });
    }
  }
  if (moveToPos) Configure(Tween::MoveTo(go, _pos, time), delay).Local();
  if (!alphaFade) Call();
}

void MoveUIBase::Call() {
  GameObject* go = gameObject();
  if (xDir) Configure(Tween::MoveTo(go, Vec3(_val, 0.0f, 0.0f), time), delay).Local().Axes(Axis::X);
  if (yDir) Configure(Tween::MoveTo(go, Vec3(0.0f, _val, 0.0f), time), delay).Local().Axes(Axis::Y);
}

void MoveUIBase::Reverse() {
  GameObject* go = gameObject();
  // The hidden place after a hide is 1 unit off unless reverseOffset says otherwise, whatever
  // addValue was.
  const float off = reverseOffset == 0 ? 1.0f : static_cast<float>(reverseOffset);
  if (xDir) {
    const float x = left ? _val - off : _val + off;
    Configure(Tween::MoveTo(go, Vec3(x, 0.0f, 0.0f), time), revdelay).Local().Axes(Axis::X);
  }
  if (yDir) {
    const float y = up ? _val + off : _val - off;
    Configure(Tween::MoveTo(go, Vec3(0.0f, y, 0.0f), time), revdelay).Local().Axes(Axis::Y);
  }
  if (alphaFade) {
    if (IsText) {
      Configure(Tween::ValueTo(go, CurrentAlpha(), 0.0f, time), revdelay)
          .Owner(this)
          .OnUpdate([this](float a) { TextFade(a); })
          .OnComplete([this] { OnTextFadeReverseComplete(); });
    } else {
      Configure(Tween::ValueTo(go, CurrentAlpha(), _textColor.a, time), revdelay)
          .Owner(this)
          .OnUpdate([this](float a) { SpriteFade(a); })
          .OnComplete([this] { OnSpriteFadeReverseComplete(); });
    }
  }
}

void MoveUIBase::CallWithReverse() {
  Call();
  Invoke(&MoveUIBase::Reverse, time + 1.0f);
}

void MoveUIBase::ResetToHidden() {
  GameObject* go = gameObject();
  Tween::Stop(go);
  CancelInvoke(&MoveUIBase::Reverse);
  Transform* t = transform();
  t->SetLocalScale(madeScale_);
  Vec3 p = t->localPosition();
  const float add = static_cast<float>(addValue == 0 ? 1 : addValue);
  if (xDir) p.x = left ? _val - add : _val + add;
  if (yDir) p.y = up ? _val + add : _val - add;
  if (xDir || yDir) t->SetLocalPosition(p);
  if (alphaFade) {
    if (IsText) {
      TextFade(0.0f);
    } else {
      SpriteFade(0.0f);
    }
  }
}

void MoveUIBase::TextFade(float alpha) {
  if (Text* text = GetComponent<Text>()) text->SetAlpha(alpha);
}

void MoveUIBase::SpriteFade(float alpha) {
  if (Image* image = GetComponent<Image>()) image->SetAlpha(alpha);
}

void MoveUIBase::OnTextFadeComplete() { TextFade(alphaVal); }
void MoveUIBase::OnSpriteFadeComplete() { SpriteFade(alphaVal); }
void MoveUIBase::OnTextFadeReverseComplete() { TextFade(0.0f); }
void MoveUIBase::OnSpriteFadeReverseComplete() { SpriteFade(0.0f); }

}  // namespace rx
