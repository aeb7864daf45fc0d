/*
 * Keeps a running texture offset, seeded from the material in Start and advanced by speed × frame
 * time in Update.
 */
#include "effects/UVMapping.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace rx {

void UVMapping::Start() {
  material_ = _Material;
  if (!material_) {
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) material_ = renderer->material;
  }
  if (material_) offset_ = material_->GetTextureOffset("_MainTex");
}

void UVMapping::Update() {
  if (!material_) return;
  float dt = Time::deltaTime();
  if (mb_IsXMovement) offset_.x += mf_XSpeed * dt;
  if (mb_IsYMovement) offset_.y += mf_YSpeed * dt;
  // Nothing is written while both axes are off. At speed 0.5, a 0.02 second frame adds 0.01.
  if (mb_IsXMovement || mb_IsYMovement) material_->SetTextureOffset("_MainTex", offset_);
}

}  // namespace rx
