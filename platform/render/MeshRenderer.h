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
  // A cheaper stand-in for `mesh` (fewer triangles, the same shapes and colours), drawn instead of it
  // where the object lies further than `lodDistance` world units from the camera. A large mesh is
  // drawn by parts (MeshClusters.h); a stand-in built with the same groups takes over part by part.
  // Null or a distance of 0: `mesh` at every distance.
  MeshPtr lodMesh;
  float lodDistance = 0.0f;

  MeshRenderer() = default;
  MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)), material(std::move(mat)) {}

  void Awake() override;
  void OnDestroy() override;
  // The mesh's bounds moved by the transform; worked out again only when the mesh's bounds or the
  // transform have changed since the last call (the renderer asks for it every frame).
  Bounds worldBounds() const override;

 private:
  mutable bool cached_ = false;
  mutable Bounds cachedLocal_, cachedWorld_;
  mutable Mat4 cachedMatrix_{1.0f};
};

}  // namespace rx
