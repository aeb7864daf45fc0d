#pragma once
// Draws a mesh at its object's transform with a material.
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace rx {

class MeshRenderer final : public Renderer {
 public:
  MeshPtr mesh;
  MaterialPtr material;  // null: plain white

  MeshRenderer() = default;
  MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)), material(std::move(mat)) {}

  void Awake() override;
  void OnDestroy() override;
  Bounds worldBounds() const override;
};

}  // namespace rx
