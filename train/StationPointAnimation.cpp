#include "train/StationPointAnimation.h"

#include <functional>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

namespace rx {

void StationPointAnimation::Start() {
  Vec4 from;
  std::function<void(Vec4)> apply;
  if (auto* mesh = GetComponent<MeshRenderer>()) {
    // Its own copy, so the other objects that share the material keep their colour.
    auto own = std::make_shared<Material>(mesh->material ? *mesh->material : Material());
    mesh->material = own;
    from = own->color;
    apply = [own](Vec4 c) { own->color = c; };
  } else if (auto* sprite = GetComponent<SpriteRenderer>()) {
    from = sprite->color;
    apply = [sprite](Vec4 c) { sprite->color = c; };
  } else if (auto* graphic = GetComponent<Graphic>()) {
    from = graphic->color;
    apply = [graphic](Vec4 c) { graphic->color = c; };
  } else {
    return;  // nothing coloured on this object
  }
  Tween::ColorTo(gameObject(), from, _ToColor, _Time, std::move(apply)).Ease(Ease::Linear).Loop(LoopType::PingPong);
}

}  // namespace rx
